/*
 * Runs the bottle pour and the beater's arrival as delayed tweens whose completions send the next
 * step by name, so those strings must match a step in receive or in the shared station.
 */
#include "levels/cupcake/cupmixing.hpp"

#include "levels/cupcake/register_cupcake.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/scene_objects.hpp"

namespace bake {

bool cupmixing::receive(std::string_view name, std::optional<int> arg) {
  // Own steps are tried first; names not listed here, such as "addflour" and "betardrag", fall
  // through to the shared ones.
  return dispatchSteps(
             *this, name, arg,
             {step("addbotel1", &cupmixing::addbotel1), step("bottelwork", &cupmixing::bottelwork),
              step("andaanimation", &cupmixing::andaanimation)}) ||
         receiveShared(name, arg);
}

void cupmixing::addbotel1() {
  cheer(scene(), "hurrah", "blue");
  offer("bottel");
}

void cupmixing::bottelwork() {
  hideSprite(scene(), "Arrow");
  moveTo(scene().require("top"), kLidExit).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& bottle = scene().require("bottel");
  moveTo(bottle, overBowl()).delay(1.0f).time(1.0f).ease(Ease::OutElastic);
  // Tilting starts as the bottle arrives (1.0 + 1.0 = 2.0 s), so "addflour1" goes out at 3.0 s.
  rotateTo(bottle, 110.72f)
      .delay(2.0f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "addflour1");
  scaleTo(scene().require("items"), Vec2{0.5f, 0.2f}).delay(2.5f).time(3.0f).ease(Ease::Linear);
  moveTo(bottle, kExit).delay(5.0f).time(1.0f).ease(Ease::InElastic).onComplete(*this, "addflour");
}

void cupmixing::andaanimation() {
  cheer(scene(), "rbest", "green");
  showSprite(scene(), "anda");
  moveTo(scene().require("egg"), kEggOffLeft).delay(1.5f).time(1.0f).ease(Ease::Linear);
  // Dragging waits for "betardrag" at 3.3 s, when the beater has stopped.
  moveTo(scene().require("beater"), Vec2{3.31f, 0.3f})
      .delay(2.3f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "betardrag");
}

void registerCupMixing(ComponentRegistry& registry) {
  registry.add<cupmixing>("cupmixing");
  registry.add<mixing_drag>("mixing_drag");
}

}  // namespace bake
