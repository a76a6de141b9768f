/*
 * Fills the table of SDL_image functions from the first listed library name that loads; when no
 * name loads or a function is missing, callers get null and the reason.
 */
#include "frontend/sdl/image_library.hpp"

#include "frontend/sdl/loaded_library.hpp"

namespace bake {

const ImageLibrary* ImageLibrary::get(std::string& error) {
  return loadedOnce<ImageLibrary>(error, [](ImageLibrary& i, std::string& e) -> bool {
    void* image = openLibrary({"libSDL2_image-2.0.so.0", "libSDL2_image.so",
                               "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"},
                              "SDL_image", e);
    if (!image) return false;
    // A single & runs every bind even after one fails, where && would stop early.
    return bindFunction(image, "IMG_Linked_Version", "SDL_image", i.Linked_Version, e) &
           bindFunction(image, "IMG_LoadSizedSVG_RW", "SDL_image", i.LoadSizedSVG_RW, e) &
           bindFunction(image, "IMG_SavePNG_RW", "SDL_image", i.SavePNG_RW, e);
  });
}

}  // namespace bake
