// Where things are drawn: the world rectangle a sprite covers (its catalogue size around its
// pivot, through its object's whole transform), and the rectangles the screen shows.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

// An axis-aligned world rectangle by its edges.
struct Box {
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;

  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool contains(Vec2 p) const { return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top; }
  bool inside(const Box& o, float slack = 0.0f) const {
    return o.left - slack <= left && right <= o.right + slack && o.bottom - slack <= bottom &&
           top <= o.top + slack;
  }
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  Box merged(const Box& o) const {
    return {std::min(left, o.left), std::max(right, o.right), std::min(bottom, o.bottom),
            std::max(top, o.top)};
  }
  // The point at fractions (fx, fy) of the width and height from the bottom-left corner.
  Vec2 at(float fx, float fy) const { return {left + fx * width(), bottom + fy * height()}; }
};

inline Box boxAround(const std::array<Vec2, 4>& corners) {
  Box b{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
  for (const Vec2& c : corners) b = b.merged({c.x, c.x, c.y, c.y});
  return b;
}

// The world rectangle the sprite's picture covers as it is drawn now (rotation included).
inline Box drawnBox(const Sprite& sprite) {
  const Rect r = sprite.localBounds();
  const Affine2 world = sprite.gameObject().localToWorld();
  std::array<Vec2, 4> corners;
  const Vec2 local[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 w = world.apply({local[i].x, local[i].y, 0.0f});
    corners[i] = {w.x, w.y};
  }
  return boxAround(corners);
}

inline Box colliderBox(const BoxCollider& collider) {
  return boxAround(collider.worldCorners());
}

// What the screen shows of a scene whose camera looks at `eye`: the 16:9 design frame of
// half-height 3, widened or heightened to the screen's shape.
inline Box visibleBox(Vec2 eye, float screenAspect) {
  constexpr float kHalfHeight = 3.0f, kDesignAspect = 16.0f / 9.0f;
  const float halfHeight = std::max(kHalfHeight, kHalfHeight * kDesignAspect / screenAspect);
  const float halfWidth = halfHeight * screenAspect;
  return {eye.x - halfWidth, eye.x + halfWidth, eye.y - halfHeight, eye.y + halfHeight};
}

}  // namespace bake
