// svg_preview: rasterise SVG files exactly the way the game does
// (SDL2_image's built-in SVG loader) and save them as PNG files.
//
// Build:
//   g++ -O1 tools/art/svg_preview.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o
//   /tmp/svg_preview
//
// Usage:
//   svg_preview IN.svg WIDTH HEIGHT OUT.png [IN2.svg W2 H2 OUT2.png ...]
//
// WIDTH/HEIGHT are the target pixel size (e.g. world size * 120 for a
// 1280x720 screen). Prints the real size of each produced surface.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

int render_one(const char* in, int w, int h, const char* out) {
  SDL_RWops* rw = SDL_RWFromFile(in, "rb");
  if (!rw) {
    std::fprintf(stderr, "cannot open %s: %s\n", in, SDL_GetError());
    return 1;
  }
  SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!surf) {
    std::fprintf(stderr, "cannot rasterise %s: %s\n", in, IMG_GetError());
    return 1;
  }
  int rc = 0;
  if (IMG_SavePNG(surf, out) != 0) {
    std::fprintf(stderr, "cannot save %s: %s\n", out, IMG_GetError());
    rc = 1;
  } else {
    std::printf("%s -> %s (%dx%d)\n", in, out, surf->w, surf->h);
  }
  SDL_FreeSurface(surf);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 1) % 4 != 0) {
    std::fprintf(stderr, "usage: %s IN.svg WIDTH HEIGHT OUT.png [IN2.svg W2 H2 OUT2.png ...]\n",
                 argv[0]);
    return 2;
  }
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "IMG_Init failed: %s\n", IMG_GetError());
  }
  int failures = 0;
  for (int i = 1; i + 3 < argc; i += 4) {
    int w = std::atoi(argv[i + 1]);
    int h = std::atoi(argv[i + 2]);
    failures += render_one(argv[i], w, h, argv[i + 3]);
  }
  IMG_Quit();
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}
