/*
 * Turns an object with a drag, working in screen space: the press stores an angle offset, and each
 * drag subtracts it from the finger's current angle.
 */
#include "toolkit/rotate_axix.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace bake {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

float angleOf(Vec2 v) {
  return std::atan2(v.y, v.x) * kDegreesPerRadian;
}
}  // namespace

Vec2 RotateAxix::pointerFromCentre() const {
  const Camera* cam = Camera::main(engine());
  if (!cam) throw MissingObject("RotateAxix on \"" + gameObject().name() + "\": no camera");
  const Vec3 centre = cam->worldToScreen(gameObject().position());
  return engine().input().pointerPosition() - centre.xy();
}

void RotateAxix::pointerDown() {
  engine().log().info("123");
  // With the finger at 30 degrees and the knob at 10, the offset is 20; dragging to 50 then sets
  // 30, so the knob does not jump.
  baseAngle = angleOf(pointerFromCentre()) - angleOf(gameObject().right());
}

void RotateAxix::pointerDrag() {
  gameObject().setRotation(angleOf(pointerFromCentre()) - baseAngle);
}

}  // namespace bake
