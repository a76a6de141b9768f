// Writing a picture to a PNG file without following links: the picture goes into a new file of
// its own next to the target (created exclusively, never through a link), which then replaces
// the target by rename. A link planted at the target's name is replaced, never written through,
// and a failed write leaves the target as it was.
#pragma once

#include <SDL.h>

#include <string>

namespace bake {

// False, with `error` naming the file and the problem, when the PNG cannot be written.
bool writePngFile(SDL_Surface* picture, const std::string& path, std::string& error);

}  // namespace bake
