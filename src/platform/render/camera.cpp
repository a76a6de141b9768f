/*
 * Maps between screen pixels and world units for an orthographic view, and picks the camera a
 * scene is seen through. The conversions start from the same screen size, which falls back to a
 * design-shaped one, so they agree with each other and don't divide by a zero dimension. The
 * visible half height is worked out first; width, scale, points and rays follow from it.
 */
#include "platform/render/camera.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"

namespace bake {

namespace {
// The screen in pixels; a front end that has not said yet gets the design frame's shape.
Vec2 screenOf(const Camera& c) {
  const Vec2 s = c.engine().screenSize();
  if (s.x > 0.0f && s.y > 0.0f) return s;
  return {c.designAspect * 720.0f, 720.0f};
}
}  // namespace

void Camera::configure(Fields& f) {
  f.get("halfHeight", halfHeight);
  // Several conversions divide by a height derived from this value, so zero can't be allowed.
  if (halfHeight <= 0.0f) f.fail("halfHeight", "expected a positive number");
  f.get("background", background);
}

// An untagged camera is only remembered as a fallback, so a tagged one found later in the walk
// still wins.
Camera* Camera::main(Engine& engine) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  engine.scene().findActive([&](GameObject& o) {
    for (const auto& comp : o.components()) {
      auto* c = dynamic_cast<Camera*>(comp.get());
      if (!c || c->removed() || !c->enabled()) continue;
      if (o.tag() == "MainCamera") {
        tagged = c;
        return true;
      }
      if (!first) first = c;
    }
    return false;
  });
  return tagged ? tagged : first;
}

float Camera::visibleHalfHeight() const {
  const Vec2 s = screenOf(*this);
  const float screenAspect = s.x / s.y;
  // Keeps the design width in view on narrow screens. With half height 3 and a 16:9 design, a 4:3
  // screen gives 3 * 1.778 / 1.333 = 4, so the half width stays 5.33. A 2:1 screen gives 2.67, so
  // 3 is kept and the half width grows to 6.
  return std::max(halfHeight, halfHeight * designAspect / screenAspect);
}

float Camera::visibleHalfWidth() const {
  const Vec2 s = screenOf(*this);
  return visibleHalfHeight() * s.x / s.y;
}

float Camera::pixelsPerUnit() const {
  return screenOf(*this).y / (2.0f * visibleHalfHeight());
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
  const Vec2 s = screenOf(*this);
  const Vec3 eye = gameObject().position();
  // Pixels become -1..1 across the screen before scaling: on a 1280 pixel wide screen, x 640 gives
  // 0, the camera's own x, and x 1280 gives one half width to its right.
  return {eye.x + (screen.x / s.x * 2.0f - 1.0f) * visibleHalfWidth(),
          eye.y + (screen.y / s.y * 2.0f - 1.0f) * visibleHalfHeight(), eye.z + screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
  const Vec2 s = screenOf(*this);
  const Vec3 eye = gameObject().position();
  return {((world.x - eye.x) / visibleHalfWidth() + 1.0f) * 0.5f * s.x,
          ((world.y - eye.y) / visibleHalfHeight() + 1.0f) * 0.5f * s.y, world.z - eye.z};
}

Ray Camera::screenRay(Vec2 screen) const {
  return {screenToWorld({screen.x, screen.y, 0.0f}), {0.0f, 0.0f, 1.0f}};
}

}  // namespace bake
