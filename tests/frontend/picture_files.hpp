// The disk cache's files as the front-end tests handle them: read, written, damaged, and a
// picture to save in them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/sdl/picture_cache.hpp"

namespace bake::test {

// The same size, pixel format and pixels.
inline bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch,
                    static_cast<std::size_t>(a.w) * 4) != 0)
      return false;
  return true;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes with bits `mask` of the one at `at` changed.
inline std::string flipped(std::string bytes, std::size_t at, unsigned char mask = 0x01) {
  if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ mask);
  return bytes;
}

// The fixture circle rasterised at side x side.
inline SurfacePtr circle(int side) {
  const std::string svg =
      readFile(std::filesystem::path(BAKE_ASSET_DIR) / "sprites" / "fixture_circle.svg");
  std::string error;
  SurfacePtr s = rasteriseSvg(svg, side, side, error);
  EXPECT_TRUE(s) << error;
  return s;
}

}  // namespace bake::test
