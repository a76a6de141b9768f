/*
 * Turns a drawn size in pixels into the side length a raster is made at, within fixed limits.
 */
#include "platform/render/raster_size.hpp"

#include <algorithm>
#include <cmath>

namespace bake {

int rasterSize(float pixels) {
  // Written negated so that NaN also lands here.
  if (!(pixels > kMinRasterSide)) return kMinRasterSide;
  const int need =
      static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxRasterSide))));
  int pow2 = 1;
  while (pow2 * 2 <= need) pow2 *= 2;
  // 600 gives pow2 512, step 64 and 640.
  const int step = std::max(kMinRasterSide, pow2 / 8);
  return std::min(kMaxRasterSide, (need + step - 1) / step * step);
}

float rasterNeed(float pixelWidth, float pixelHeight) {
  return std::min(static_cast<float>(kMaxRasterSide),
                  std::max(std::fabs(pixelWidth), std::fabs(pixelHeight)));
}

}  // namespace bake
