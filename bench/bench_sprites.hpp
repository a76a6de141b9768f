// The sprites both drawing benchmarks draw (bench/render_bench.cpp through the game's front end,
// bench/sdl_reference.cpp with SDL alone): the same pictures, places, turns, sizes and tints.
#pragma once

#include <cstdint>
#include <vector>

namespace benchsprites {

// Pictures of the game's sprite folder; all square in the catalogue.
struct BenchPicture {
  const char* name;  // catalogue name
  const char* file;  // in assets/sprites
  float size;        // catalogue size in world units
};
inline constexpr BenchPicture kPictures[] = {
    {"fixture_square", "fixture_square.svg", 1.0f},
    {"fixture_circle", "fixture_circle.svg", 1.0f},
    {"btn_play", "btn_play.svg", 1.9f},
    {"level_donut", "level_donut.svg", 2.6f},
};
inline constexpr int kPictureCount = 4;

// Every sprite is 97 to 128 pixels across, so the front end keeps one 128-pixel texture per
// picture, the texture the reference program makes.
inline constexpr int kTextureSide = 128;
inline constexpr int kScreenW = 1280;
inline constexpr int kScreenH = 720;
inline constexpr float kPixelsPerUnit = 120.0f;  // 720 pixels for the 6 units of the design frame

struct BenchSprite {
  int picture = 0;
  float x = 0.0f, y = 0.0f;  // world units, the screen's centre at 0, y up
  float degrees = 0.0f;      // counter-clockwise
  float pixels = 100.0f;     // side on the screen
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

inline std::vector<BenchSprite> makeSprites(int count) {
  std::uint32_t state = 12345u;
  const auto next = [&state] {  // a small fixed generator: the same list on every machine
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<BenchSprite> out;
  for (int i = 0; i < count; ++i) {
    BenchSprite s;
    s.picture = i % kPictureCount;
    s.x = (next() * 2.0f - 1.0f) * 5.0f;
    s.y = (next() * 2.0f - 1.0f) * 2.6f;
    s.degrees = next() * 360.0f;
    s.pixels = 97.0f + next() * 31.0f;
    s.r = 0.5f + next() * 0.5f;
    s.g = 0.5f + next() * 0.5f;
    s.b = 0.5f + next() * 0.5f;
    s.a = 0.6f + next() * 0.4f;
    out.push_back(s);
  }
  return out;
}

}  // namespace benchsprites
