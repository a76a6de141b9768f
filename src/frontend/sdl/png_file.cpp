#include "frontend/sdl/png_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/sdl/image_library.hpp"
#include "platform/core/temporary_file.hpp"

namespace bake {

bool writePngFile(SDL_Surface* picture, const std::string& path, std::string& error) {
  std::string libraryError;
  const ImageLibrary* image = ImageLibrary::get(libraryError);
  if (!image) {
    error = "cannot write \"" + path + "\": " + libraryError;
    return false;
  }
  // A new file of its own beside `path`, never one reached through a link planted there.
  const TemporaryFile temporary = createTemporaryBeside(path, ".tmp-");
  if (temporary.fd < 0) {
    error = "cannot write \"" + path + "\": " + temporary.error;
    return false;
  }
  const int fd = temporary.fd;
  const std::string tmp = temporary.path.string();
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
  if (!out) {
    error = "cannot write \"" + path + "\": " + SDL_GetError();
    std::fclose(file);
    ::unlink(tmp.c_str());
    return false;
  }
  // The stream is closed here, not by the encoder, so that a failed close (a full disk) counts.
  const bool encoded = image->SavePNG_RW(picture, out, 0) == 0;
  if (!encoded) error = "cannot write \"" + path + "\": " + SDL_GetError();
  const bool closed = SDL_RWclose(out) == 0;
  if (encoded && !closed) error = "cannot write \"" + path + "\": " + SDL_GetError();
  if (!encoded || !closed) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace bake
