// SDL2_image, loaded when the game first rasterises a picture, writes a PNG or names its disk
// cache's folder (the window does that on its launch thread, beside the renderer's set-up) rather
// than by the dynamic linker before `main`: with the image libraries it brings (PNG, JPEG, TIFF,
// WebP and theirs) it costs over a millisecond there. The disk cache's files are read without it.
#pragma once

#include <string>

#include <SDL_image.h>

namespace bake {

// The functions of SDL_image the game uses.
struct ImageLibrary {
  decltype(&IMG_Linked_Version) Linked_Version = nullptr;
  decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
  decltype(&IMG_SavePNG_RW) SavePNG_RW = nullptr;

  // The library, loaded on the first call (from any thread) and kept for the run; null with
  // `error` set when it or one of its functions is missing.
  static const ImageLibrary* get(std::string& error);
};

}  // namespace bake
