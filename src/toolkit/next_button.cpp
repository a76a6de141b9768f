/*
 * Sends the scene's "Next" object to its place, arriving 1.5 seconds after the call;
 * springInNext() adds the pulse at once, not on arrival.
 */
#include "toolkit/next_button.hpp"

#include "platform/tween/tween.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {

GameObject& bringInNext(Scene& scene, Vec2 place) {
  GameObject& next = scene.require("Next");
  moveTo(next, place).delay(0.5f).time(1.0f).ease(Ease::OutElastic);
  return next;
}

void springInNext(Scene& scene, Vec2 place) {
  bringInNext(scene, place).add<ScaleBtnEffect>();
}

}  // namespace bake
