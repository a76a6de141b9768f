// The place a dragged object is dropped into: an open rectangle in world coordinates. A point on
// an edge is outside, so an object must really enter the area.
#pragma once

#include "platform/core/math.hpp"

namespace bake {

struct DropArea {
  float left = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;

  bool contains(Vec2 p) const { return left < p.x && p.x < right && bottom < p.y && p.y < top; }
  Vec2 centre() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
};

}  // namespace bake
