/*
 * Pours the sugar and then the melted butter as chains of timed tweens. Each pour step tilts its
 * dish, and the end of the tilt calls, by name, the step that shows the result. The pour step also
 * schedules the dish's exit and the arrival of the next thing to drag, so its delays have to be
 * changed together.
 */
#include "levels/donut/donutmixing.hpp"

#include "levels/donut/register_donut.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/scene_objects.hpp"

namespace bake {

namespace {
// Where the sugar bowl and the butter slide in.
constexpr Vec2 kDishPlace{3.033473f, -1.262312f};
}  // namespace

bool donutmixing::receive(std::string_view name, std::optional<int> arg) {
  // The names in this table are tried first; receiveShared gets a name only when the table does
  // not take it.
  return dispatchSteps(*this, name, arg,
                       {step("andaanimation", &donutmixing::andaanimation),
                        step("sugarwork", &donutmixing::sugarwork),
                        step("sugarparticals", &donutmixing::sugarparticals),
                        step("butterwork", &donutmixing::butterwork),
                        step("chalbutter", &donutmixing::chalbutter),
                        step("stopanim", &donutmixing::stopanim)}) ||
         receiveShared(name, arg);
}

void donutmixing::andaanimation() {
  cheer(scene(), "rbest", "green");
  showSprite(scene(), "anda");
  moveTo(scene().require("egg"), kEggOffLeft).delay(1.5f).time(1.0f).ease(Ease::Linear);
  GameObject& sugarbowl = scene().require("sugarbowl");
  moveTo(sugarbowl, kDishPlace).delay(2.3f).time(1.0f).ease(Ease::Linear);
  // The drag goes on at once, although the slide runs from 2.3 s to 3.3 s.
  addDrag(sugarbowl);
}

// ---- sugar ----

void donutmixing::sugarwork() {
  hideSprite(scene(), "Arrow");
  GameObject& sugarbowl = scene().require("sugarbowl");
  rotateTo(sugarbowl, 70.0f)
      .delay(1.0f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "sugarparticals");
  scaleTo(scene().require("items"), Vec2{0.6f, 0.4f}).delay(1.5f).time(3.0f).ease(Ease::Linear);
  scaleTo(scene().require("sugar"), Vec2{1.0f, 0.6f}).delay(1.5f).time(3.0f).ease(Ease::Linear);
  // The scaling runs from 1.5 s to 4.5 s, so the bowl starts to leave during its last half second.
  moveTo(sugarbowl, kExit).delay(4.0f).time(1.0f).ease(Ease::InElastic);
  GameObject& butter = scene().require("meltedbutter");
  moveTo(butter, kDishPlace).delay(6.0f).time(1.0f).ease(Ease::Linear);
  addDrag(butter);
}

void donutmixing::sugarparticals() {
  playEmitter(scene(), "sugarpartical");
  showSprite(scene(), "sugarlayer");
}

// ---- butter ----

void donutmixing::butterwork() {
  hideSprite(scene(), "Arrow");
  GameObject& butter = scene().require("meltedbutter");
  // The tilt ends at 2 s and chalbutter waits 0.8 s more, so the butter layer shows at about 2.8
  // s, just before the dish leaves at 3 s.
  rotateTo(butter, 70.0f).delay(1.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "chalbutter");
  moveTo(butter, kExit).delay(3.0f).time(1.0f).ease(Ease::InElastic);
  GameObject& beater = scene().require("beater");
  moveTo(beater, Vec2{3.31f, 0.3f}).delay(6.0f).time(1.0f).ease(Ease::Linear);
  addDrag(beater);
}

void donutmixing::chalbutter() {
  showSprite(scene(), "ani");
  playAnimation(scene(), "ani");
  invoke("stopanim", 0.8);
}

void donutmixing::stopanim() {
  cheer(scene(), "rbest", "yellow");
  showSprite(scene(), "butterlayer");
  hideSprite(scene(), "ani");
  stopAnimation(scene(), "ani");
}

void registerDonutMixing(ComponentRegistry& registry) {
  registry.add<donutmixing>("donutmixing");
  registry.add<donut_drag>("donut_drag");
}

}  // namespace bake
