/*
 * Asks SDL for the settings folder, copying the string before freeing SDL's own.
 */
#include <SDL.h>

#include "platform/frontend/sdl/sdl_frontend.hpp"

namespace bake {

std::string preferencesFolder() {
  char* path = SDL_GetPrefPath("bakeshop", "bakeshop");
  if (!path) return {};
  std::string folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace bake
