/*
 * Starts each effect's endless tween in start(), from the object's state at that moment.
 */
#include "toolkit/arrow_effects.hpp"

#include "platform/tween/tween.hpp"

namespace bake {

void BobEffect::start() {
  const Vec3 p = gameObject().position();
  moveTo(gameObject(), Vec3{p.x + step_.x, p.y + step_.y, 0.0f})
      .time(0.5f)
      .ease(Ease::OutSine)
      .loop(LoopKind::PingPong);
}

void ArrowEffect::start() {
  scaleTo(gameObject(), Axes{0.98f, std::nullopt, std::nullopt})
      .speed(0.1f)
      .ease(Ease::Linear)
      .loop(LoopKind::PingPong);
}

void LoopRotate::start() {
  // From an unrotated start, -1080 degrees is a whole number of turns, so the restart shows no
  // jump.
  rotateTo(gameObject(), -1080.0f).speed(45.0f).ease(Ease::Linear).loop(LoopKind::Loop);
}

}  // namespace bake
