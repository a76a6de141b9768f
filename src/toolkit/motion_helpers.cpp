/*
 * Spins an object with one long tween started once, or drifts it a small step each frame.
 */
#include "toolkit/motion_helpers.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/tween/tween.hpp"

namespace bake {

void Rotation::start() {
  gameObject().rotate(5.0f);
  // The 15005 degrees left after the first step take 15005 / 20 = 750.25 s.
  rotateTo(gameObject(), -15000.0f).speed(20.0f).ease(Ease::Linear);
}

void ScrollScript::configure(Fields& f) {
  f.get("speed", speed);
  f.get("direction", direction);
}

void ScrollScript::update() {
  GameObject& o = gameObject();
  const float dt = engine().time().delta;
  const Vec2 local{speed.x * direction.x * dt, speed.y * direction.y * dt};
  // The object's own axes: its world rotation, not its scale.
  const float r = o.rotation() * kDegToRad;
  // Turns the local step into world axes: at 90 degrees a local step of (-3, 0) becomes (0, -3).
  const float c = std::cos(r);
  const float s = std::sin(r);
  const Vec3 p = o.position();
  o.setPosition({p.x + c * local.x - s * local.y, p.y + s * local.x + c * local.y, p.z});
}

}  // namespace bake
