/*
 * Runs the pulse and the rocking as endless back-and-forth tweens; pulse() and rock() look for the
 * component first, so repeated calls add no second one.
 */
#include "toolkit/button_effects.hpp"

#include "platform/tween/tween.hpp"

namespace bake {

void ScaleBtnEffect::start() {
  scaleTo(gameObject(), Axes{1.1f, 1.1f, std::nullopt})
      .time(0.5f)
      .ease(Ease::OutElastic)
      .loop(LoopKind::PingPong);
}

void pulse(GameObject& object) {
  if (auto* effect = object.get<ScaleBtnEffect>()) {
    effect->setEnabled(true);
    resumeTweens(object);
    return;
  }
  object.add<ScaleBtnEffect>();
}

void rock(GameObject& object) {
  if (!object.get<ButtonEffect>()) object.add<ButtonEffect>();
}

void ButtonEffect::start() {
  // Turned before the tween is made, so +5 is the swing's other end.
  gameObject().rotate(5.0f);
  rotateTo(gameObject(), -5.0f).speed(45.0f).ease(Ease::Linear).loop(LoopKind::PingPong);
}

}  // namespace bake
