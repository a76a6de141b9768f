// The bare-SDL window: what any SDL program pays to put a frame on the screen, the reference for
// the game's start-up and memory figures. It sets the same hints as the game's window, opens a
// window of the same size with the same renderer flags (the software renderer when there is no
// accelerated one, as the game does), clears, presents, and writes
// "first frame presented" to stdout. With FRAMES above 1 it goes on presenting cleared frames
// and then prints its peak memory (VmHWM), the floor under the game's own peak on this driver.
// With --texture each frame also draws one picture the size of the main menu's background, as
// the game draws it: the driver's first textured frame (the texture's upload, its set-up and the
// shaders it makes for that draw), the floor under the game's first frame that a window that only
// clears never pays.
//   bare_window [FRAMES=1] [--texture]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

namespace {

// Peak resident memory of this process in KiB (VmHWM), 0 when /proc is not there.
long peakKiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
  std::fclose(f);
  return kib;
}

// "startup mark NAME NS" as the game writes it, when BAKE_STARTUP_MARKS is set.
void mark(const char* name) {
  const char* env = std::getenv("BAKE_STARTUP_MARKS");
  if (!env || std::strcmp(env, "") == 0 || std::strcmp(env, "0") == 0) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  std::printf("startup mark %s %lld\n", name, static_cast<long long>(ns));
}

// The main menu's background as the game draws it in a 1280x720 window: rasterised at 1792x1024
// and drawn at 15/16 of that, of which the window keeps only the part the screen shows (with two
// texels beyond each edge for the filtering there), 1370x772 texels; opaque, so copied without
// blending. Its pixels are made in memory with a plain loop: no file to read, no SVG to
// rasterise, no per-pixel SDL call.
constexpr int kPictureWidth = 1370, kPictureHeight = 772;
constexpr float kDrawnScale = 15.0f / 16.0f;

SDL_Texture* picture(SDL_Renderer* renderer) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x, row += 4) {
      row[0] = static_cast<Uint8>(x / 7);
      row[1] = static_cast<Uint8>(y / 4);
      row[2] = 160;
      row[3] = 255;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
  const bool textured = argc > 2 && std::strcmp(argv[2], "--texture") == 0;
  if (frames < 1 || argc > 3 || (argc > 2 && !textured)) {
    std::fprintf(stderr, "usage: bare_window [FRAMES] (above 0) [--texture]\n");
    return 2;
  }
  mark("window_entered");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: no SDL video: %s\n", SDL_GetError());
    return 1;
  }
  mark("video_started");
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
  if (window) mark("window_opened");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare_window: no renderer: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  mark("renderer_made");
  SDL_Texture* texture = nullptr;
  for (int i = 0; i < frames; ++i) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 250, 237, 217, 255);
    SDL_RenderClear(renderer);
    if (textured && !texture) texture = picture(renderer);
    if (texture) {
      const float w = kPictureWidth * kDrawnScale, h = kPictureHeight * kDrawnScale;
      const SDL_FRect to{(1280.0f - w) / 2, (720.0f - h) / 2, w, h};
      SDL_RenderCopyExF(renderer, texture, nullptr, &to, 0.0, nullptr, SDL_FLIP_NONE);
    }
    if (i == 0) mark("drawn");
    SDL_RenderPresent(renderer);
    if (i == 0) {
      std::fputs("first frame presented\n", stdout);
      std::fflush(stdout);
    }
  }
  SDL_RendererInfo info;
  if (frames > 1 && SDL_GetRendererInfo(renderer, &info) == 0)
    std::printf("bare window: %s video, %s renderer, peak memory %ld KiB\n",
                SDL_GetCurrentVideoDriver(), info.name, peakKiB());
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
