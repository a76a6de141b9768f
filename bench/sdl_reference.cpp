// The bare-SDL reference: draws the benchmark sprites with SDL alone and prints the mean frame
// time. bench/render_bench.cpp draws the same sprites through the game's front end.
//   sdl_reference [SPRITES=150] [FRAMES=300]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bare_sdl_draw.hpp"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 150;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  if (count < 1 || frames < 1) {
    std::fprintf(stderr, "usage: sdl_reference [SPRITES] [FRAMES] (both above 0)\n");
    return 2;
  }
  benchsprites::BenchWindow window;
  if (!window.renderer()) return 1;
  benchsprites::BareScene scene(window.renderer(), BAKE_ASSET_DIR "/sprites", count);
  if (!scene.ok()) return 1;
  for (int i = 0; i < 10; ++i) scene.drawFrame();  // warm-up
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) scene.drawFrame();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("%s: %d sprites, %.3f ms a frame over %d frames\n", window.describe().c_str(), count,
              spent.count() / frames, frames);
  return 0;
}
