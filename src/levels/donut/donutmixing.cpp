#include "levels/donut/donutmixing.hpp"

#include "levels/donut/mixing_ingredient_drag.hpp"
#include "levels/donut/register_donut.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {
// Where the poured ingredients leave to, off the right of the table.
constexpr Vec2 kExit{7.207452f, 0.7357849f};
// Over the bowl: the salt shakes lower than the others pour.
constexpr Vec2 kSaltOverBowl{1.473721f, 0.17357849f};
constexpr Vec2 kOverBowl{1.473721f, 0.7357849f};
// Where the lids fly to.
constexpr Vec2 kLidExit{7.207452f, 0.17357849f};
// Where the sugar bowl, the butter and (in its own place) the beater slide in.
constexpr Vec2 kDishPlace{3.033473f, -1.262312f};
constexpr Vec2 kEggOffLeft{-6.61f, 0.6619343f};

// Offers an ingredient: it pulses and can be dragged.
void offer(GameObject& ingredient) {
  ingredient.add<ScaleBtnEffect>();
  ingredient.add<donut_drag>();
}

// One beating step of a sprite's fade: white with its own alpha moved by `change`.
void fade(Scene& scene, std::string_view name, float change) {
  Sprite& s = scene.require<Sprite>(name);
  s.color = Color::white(s.color.a + change);
}
}  // namespace

bool donutmixing::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(*this, name, arg,
                       {step("saltwork", &donutmixing::saltwork),
                        step("addmilk", &donutmixing::addmilk),
                        step("addmilk1", &donutmixing::addmilk1),
                        step("milkwork", &donutmixing::milkwork),
                        step("addbotel", &donutmixing::addbotel),
                        step("stopmsound", &donutmixing::stopmsound),
                        step("addflour", &donutmixing::addflour),
                        step("flourwork", &donutmixing::flourwork),
                        step("startegg", &donutmixing::startegg),
                        step("startegg1", &donutmixing::startegg1),
                        step("eggbtn", &donutmixing::eggbtn),
                        step("eggwork", &donutmixing::eggwork),
                        step("andaanimation", &donutmixing::andaanimation),
                        step("sugarwork", &donutmixing::sugarwork),
                        step("sugarparticals", &donutmixing::sugarparticals),
                        step("butterwork", &donutmixing::butterwork),
                        step("chalbutter", &donutmixing::chalbutter),
                        step("stopanim", &donutmixing::stopanim),
                        step("onbtn", &donutmixing::onbtn),
                        step("betarstart", &donutmixing::betarstart),
                        step("showlayer", &donutmixing::showlayer),
                        step("recursive", &donutmixing::recursive),
                        step("shownext", &donutmixing::shownext),
                        step("nextbtn", &donutmixing::nextbtn),
                        step("addflour1", &donutmixing::addflour1),
                        step("betardrag", &donutmixing::betardrag)});
}

void donutmixing::start() {
  playSceneSound(scene(), "letsplay");
  playEmitter(scene(), "green");
  count = 0;
  offer(scene().require("salt"));
  GameObject& arrow = scene().require("Arrow");
  arrow.require<Sprite>().hide();
  arrow.add<DownArrowEffect>();
}

void donutmixing::update() {
  engine().service<App>().forceLandscapeLeft();
}

// ---- salt ----

void donutmixing::saltwork() {
  hideSprite(scene(), "Arrow");
  GameObject& salt = scene().require("salt");
  moveTo(salt, kSaltOverBowl).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  rotateTo(salt, 100.0f).delay(1.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "addmilk");
  punchPosition(salt, {0.0f, 0.5f, 0.0f}).delay(2.0f).speed(1.0f).loop(LoopKind::Loop);
  moveTo(salt, Vec2{kExit.x, kExit.y})
      .delay(4.0f)
      .time(1.0f)
      .ease(Ease::InElastic)
      .onComplete(*this, "addmilk1");
}

void donutmixing::addmilk() {
  playSceneSound(scene(), "saltsound");
  playEmitter(scene(), "saltpartical");
}

void donutmixing::addmilk1() {
  cheer(scene(), "hurrah", "red");
  stopTweens(scene().require("salt"));
  offer(scene().require("milk"));
}

// ---- milk ----

void donutmixing::milkwork() {
  hideSprite(scene(), "Arrow");
  moveTo(scene().require("mtop"), kLidExit).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& milk = scene().require("milk");
  moveTo(milk, kOverBowl).delay(1.0f).time(1.0f).ease(Ease::OutElastic);
  rotateTo(milk, 110.72f).delay(2.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "addbotel");
  scaleTo(scene().require("items"), Vec2{0.6f, 0.1f})
      .delay(2.5f)
      .time(3.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "stopmsound");
  moveTo(milk, kExit).delay(5.0f).time(1.0f).ease(Ease::InElastic).onComplete(*this, "addflour");
}

void donutmixing::addbotel() {
  setSortingOrder(scene(), "milk", 10);
  playSceneSound(scene(), "pouring");
  playEmitter(scene(), "milkpartical");
}

void donutmixing::stopmsound() {
  scene().require<SoundSource>("pouring").stop();
}

void donutmixing::addflour() {
  cheer(scene(), "hurrah", "blue");
  offer(scene().require("flour"));
}

// ---- flour ----

void donutmixing::flourwork() {
  hideSprite(scene(), "Arrow");
  moveTo(scene().require("ftop"), kLidExit).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& flour = scene().require("flour");
  moveTo(flour, kOverBowl).delay(1.0f).time(1.0f).ease(Ease::OutElastic);
  rotateTo(flour, 70.0f).delay(2.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "startegg");
  scaleTo(scene().require("items"), Vec2{0.6f, 0.3f}).delay(2.8f).time(3.0f).ease(Ease::Linear);
  moveTo(flour, kExit).delay(5.5f).time(1.0f).ease(Ease::InElastic).onComplete(*this, "startegg1");
}

void donutmixing::startegg() {
  playEmitter(scene(), "flourpartical");
}

void donutmixing::startegg1() {
  cheer(scene(), "hurrah", "yellow");
  scene().require("eggopen").add<ScaleBtnEffect>();
  setButtonsEnabled(scene(), {"eggopen"}, true);
}

// ---- egg ----

void donutmixing::eggbtn() {
  GameObject& box = scene().require("eggopen");
  pauseTweens(box);
  setButtonsEnabled(scene(), {"eggopen"}, false);
  moveTo(box, kEggOffLeft).delay(1.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& egg = scene().require("egg");
  moveTo(egg, Vec2{-3.61f, 0.6619343f}).delay(0.3f).time(1.0f).ease(Ease::Linear);
  egg.add<donut_drag>();
}

void donutmixing::eggwork() {
  playSceneSound(scene(), "eggsound");
  playAnimation(scene(), "egg");
  invoke("andaanimation", 1.5);
}

void donutmixing::andaanimation() {
  cheer(scene(), "rbest", "green");
  showSprite(scene(), "anda");
  moveTo(scene().require("egg"), kEggOffLeft).delay(1.5f).time(1.0f).ease(Ease::Linear);
  GameObject& sugarbowl = scene().require("sugarbowl");
  moveTo(sugarbowl, kDishPlace).delay(2.3f).time(1.0f).ease(Ease::Linear);
  sugarbowl.add<donut_drag>();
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
  moveTo(sugarbowl, kExit).delay(4.0f).time(1.0f).ease(Ease::InElastic);
  GameObject& butter = scene().require("meltedbutter");
  moveTo(butter, kDishPlace).delay(6.0f).time(1.0f).ease(Ease::Linear);
  butter.add<donut_drag>();
}

void donutmixing::sugarparticals() {
  playEmitter(scene(), "sugarpartical");
}

// ---- butter ----

void donutmixing::butterwork() {
  hideSprite(scene(), "Arrow");
  GameObject& butter = scene().require("meltedbutter");
  rotateTo(butter, 70.0f).delay(1.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "chalbutter");
  moveTo(butter, kExit).delay(3.0f).time(1.0f).ease(Ease::InElastic);
  GameObject& beater = scene().require("beater");
  moveTo(beater, Vec2{3.31f, 0.3f}).delay(6.0f).time(1.0f).ease(Ease::Linear);
  beater.add<donut_drag>();
}

void donutmixing::chalbutter() {
  showSprite(scene(), "ani");
  playAnimation(scene(), "ani");
  invoke("stopanim", 0.8);
}

void donutmixing::stopanim() {
  cheer(scene(), "rbest", "yellow");
  hideSprite(scene(), "ani");
  stopAnimation(scene(), "ani");
}

// ---- beating ----

void donutmixing::onbtn() {
  showSprite(scene(), "Arrow");
  setButtonsEnabled(scene(), {"beater"}, true);
}

void donutmixing::betarstart() {
  playAnimation(scene(), "ring");
  playSceneSound(scene(), "beatersound");
  setButtonsEnabled(scene(), {"beater"}, false);
  hideSprite(scene(), "Arrow");
  showlayer();
}

void donutmixing::showlayer() {
  ++count;
  if (count <= kBeatingSteps) {
    const float step = 1.0f / static_cast<float>(kBeatingSteps);
    fade(scene(), "material", step);
    fade(scene(), "items", -step);
    fade(scene(), "anda", -step);
    recursive();
    return;
  }
  stopAnimation(scene(), "ring");
  scene().require<SoundSource>("beatersound").stop();
  playSceneSound(scene(), "amazing");
  hideSprite(scene(), "Arrow");
  moveTo(scene().require("beater"), Vec2{-5.553287f, 4.793426f})
      .delay(1.0f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "shownext");
}

void donutmixing::recursive() {
  invoke("showlayer", kBeatingStepSeconds);
}

void donutmixing::shownext() {
  GameObject& next = scene().require("Next");
  moveTo(next, Vec2{3.466926f, -0.68f}).delay(0.5f).time(1.0f).ease(Ease::OutElastic);
  next.add<ScaleBtnEffect>();
}

void donutmixing::nextbtn() {
  engine().loadScene("fridgescene");
}

void donutmixing::addflour1() {
  playEmitter(scene(), "brownpartical");
}

void donutmixing::betardrag() {
  scene().require("beater").add<donut_drag>();
}

void registerDonutMixing(ComponentRegistry& registry) {
  registry.add<donutmixing>("donutmixing");
  registry.add<donut_drag>("donut_drag");
  registry.add<mixing_drag>("mixing_drag");
}

}  // namespace bake
