// The pixel sizes pictures are rasterised at, the same for the window and the page: a sprite's
// picture is made at the long side it is drawn at, rounded up to a step, and a size already made
// serves while it is at most twice the size drawn, so a shrinking or popping tween reuses one
// raster.
#pragma once

#include <vector>

namespace bake {

constexpr int kMinRasterSide = 32;
constexpr int kMaxRasterSide = 4096;

// The long side, in pixels, at which a picture needed `pixels` long is rasterised: steps of 32 px
// up to 256, then an eighth of the power of two below (about 12% at most).
int rasterSize(float pixels);

// The long side a picture drawn `pixelWidth` x `pixelHeight` needs (at most kMaxRasterSide).
float rasterNeed(float pixelWidth, float pixelHeight);

// Of the sizes made so far (ascending by `side`), the one that serves a picture needing `need`:
// the smallest not below it, while it is at most twice as long (or the smallest size there is).
// Null: make a new one at rasterSize(need).
template <class Sized>
Sized* servingRaster(std::vector<Sized>& sizes, float need) {
  for (Sized& s : sizes) {
    const auto side = static_cast<float>(s.side);
    if (side < need) continue;
    if (side <= 2.0f * need || s.side == kMinRasterSide) return &s;
    break;
  }
  return nullptr;
}

}  // namespace bake
