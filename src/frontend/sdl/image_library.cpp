#include "frontend/sdl/image_library.hpp"

#include "frontend/sdl/loaded_library.hpp"

namespace bake {

namespace {

struct Loaded {
  ImageLibrary library;
  std::string error;
  bool ok = false;

  Loaded() {
    void* image = openLibrary({"libSDL2_image-2.0.so.0", "libSDL2_image.so",
                               "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"},
                              "SDL_image", error);
    if (!image) return;
    ImageLibrary& i = library;
    ok = bindFunction(image, "IMG_Linked_Version", "SDL_image", i.Linked_Version, error) &
         bindFunction(image, "IMG_LoadSizedSVG_RW", "SDL_image", i.LoadSizedSVG_RW, error) &
         bindFunction(image, "IMG_SavePNG_RW", "SDL_image", i.SavePNG_RW, error);
  }
};

}  // namespace

const ImageLibrary* ImageLibrary::get(std::string& error) {
  static const Loaded loaded;
  error = loaded.error;
  return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace bake
