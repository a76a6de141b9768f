/*
 * Runs a batter station as a chain of small steps that start one another by name. An offered
 * ingredient carries a drag whose drop sends the matching work step; that step sets off
 * overlapping tweens, and their ends send the next names. The beating is a loop of delayed calls
 * counted in `count`, and the recipe supplies the values that differ between stations. A renamed
 * step has to change in the dispatch table and in the strings that send it: tweens, invokes,
 * recipes and drag rules.
 */
#include "levels/common/batter_station.hpp"

#include "platform/audio/sound_source.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/next_button.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {
// The recipe keeps a span over this array, so it has to be static. A poured sprite left out of the
// list would stay visible after the beating, since showlayer fades out only these.
constexpr std::string_view kDonutBowl[] = {"items",     "anda",       "saltlayer",
                                           "milklayer", "sugarlayer", "butterlayer"};
constexpr std::string_view kCupBowl[] = {"items", "anda", "saltlayer", "milklayer"};
}  // namespace

// The two recipes: the donut's milk is followed by the flour, the cupcake's by its bottle; the
// heap grows wider in the donut bowl; only the donut's beating ends with a praise; the donut's
// bowl shows its sugar and butter too.
const BatterRecipe kDonutBatter{.afterMilk = "addflour",
                                .heapAfterMilk = {0.6f, 0.1f},
                                .heapAfterFlour = {0.6f, 0.3f},
                                .praiseWhenBeaten = true,
                                .nextScene = "fridgescene",
                                .inTheBowl = kDonutBowl};
const BatterRecipe kCupBatter{.afterMilk = "addbotel1",
                              .heapAfterMilk = {0.5f, 0.1f},
                              .heapAfterFlour = {0.5f, 0.4f},
                              .praiseWhenBeaten = false,
                              .nextScene = "mouldingcup",
                              .inTheBowl = kCupBowl,
                              .pourShift = {-0.35f, 0.85f}};

namespace {
// Where the milk's surface rises to as the bottle pours, from low in the bowl behind its front
// (where the scene puts it): its place in the bowl's own frame.
constexpr Vec2 kMilkRisen{0.0f, 0.0f};
// One beating step of a sprite's fade: white with its own alpha moved by `change`.
void fade(Scene& scene, std::string_view name, float change) {
  Sprite& s = scene.require<Sprite>(name);
  s.color = Color::white(s.color.a + change);
}
}  // namespace

bool BatterStation::receiveShared(std::string_view name, std::optional<int> arg) {
  using S = BatterStation;
  // The names "addbotel1" and "andaanimation" are sent from this code but are not in this table,
  // so the station's own steps have to answer them.
  return dispatchSteps(*this, name, arg,
                       {step("saltwork", &S::saltwork),   step("addmilk", &S::addmilk),
                        step("addmilk1", &S::addmilk1),   step("milkwork", &S::milkwork),
                        step("addbotel", &S::addbotel),   step("stopmsound", &S::stopmsound),
                        step("addflour", &S::addflour),   step("flourwork", &S::flourwork),
                        step("startegg", &S::startegg),   step("startegg1", &S::startegg1),
                        step("eggbtn", &S::eggbtn),       step("eggwork", &S::eggwork),
                        step("addflour1", &S::addflour1), step("betardrag", &S::betardrag),
                        step("onbtn", &S::onbtn),         step("betarstart", &S::betarstart),
                        step("showlayer", &S::showlayer), step("recursive", &S::recursive),
                        step("shownext", &S::shownext),   step("nextbtn", &S::nextbtn)});
}

void BatterStation::offer(std::string_view ingredient) {
  GameObject& o = scene().require(ingredient);
  o.add<ScaleBtnEffect>();
  addDrag(o);
}

void BatterStation::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  playSceneSound(scene(), "letsplay");
  playEmitter(scene(), "green");
  count = 0;
  offer("salt");
  GameObject& arrow = scene().require("Arrow");
  arrow.require<Sprite>().hide();
  arrow.add<DownArrowEffect>();
}

void BatterStation::update() {
  engine().service<App>().forceLandscapeLeft();
}

// ---- salt ----

void BatterStation::saltwork() {
  hideSprite(scene(), "Arrow");
  GameObject& salt = scene().require("salt");
  // The shaker stops lower over the bowl than the others pour, tilts, shakes over and over, and
  // leaves to the right.
  moveTo(salt, saltOverBowl()).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  // Ends at 1.0 + 1.0 = 2.0 s, just when the shaking begins, so addmilk starts the sound, the
  // emitter and the layer with it.
  rotateTo(salt, 100.0f).delay(1.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "addmilk");
  punchPosition(salt, {0.0f, 0.5f, 0.0f}).delay(2.0f).speed(1.0f).loop(LoopKind::Loop);
  moveTo(salt, kExit).delay(4.0f).time(1.0f).ease(Ease::InElastic).onComplete(*this, "addmilk1");
}

void BatterStation::addmilk() {
  playSceneSound(scene(), "saltsound");
  playEmitter(scene(), "saltpartical");
  showSprite(scene(), "saltlayer");
}

void BatterStation::addmilk1() {
  cheer(scene(), "hurrah", "red");
  // The shake loops without end, so it has to be stopped here once the salt has left.
  stopTweens(scene().require("salt"));
  offer("milk");
}

// ---- milk ----

void BatterStation::milkwork() {
  hideSprite(scene(), "Arrow");
  moveTo(scene().require("mtop"), kLidExit).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& milk = scene().require("milk");
  moveTo(milk, overBowl()).delay(1.0f).time(1.0f).ease(Ease::OutElastic);
  rotateTo(milk, 110.72f).delay(2.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "addbotel");
  // Heap and milk surface both run from 2.5 to 5.5 s, so they rise together and the pouring sound
  // stops as they finish; the bottle starts to leave at 5.0 s and the recipe's next step follows
  // at 6.0 s.
  scaleTo(scene().require("items"), recipe_.heapAfterMilk)
      .delay(2.5f)
      .time(3.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "stopmsound");
  moveLocalTo(scene().require("milklayer"), kMilkRisen).delay(2.5f).time(3.0f).ease(Ease::Linear);
  moveTo(milk, kExit)
      .delay(5.0f)
      .time(1.0f)
      .ease(Ease::InElastic)
      .onComplete(*this, std::string(recipe_.afterMilk));
}

void BatterStation::addbotel() {
  // The press raised the bottle to 50 and the drop does not put that back, so its order while
  // pouring is set here.
  setSortingOrder(scene(), "milk", 10);
  playSceneSound(scene(), "pouring");
  playEmitter(scene(), "milkpartical");
  showSprite(scene(), "milklayer");
}

void BatterStation::stopmsound() {
  scene().require<SoundSource>("pouring").stop();
}

void BatterStation::addflour() {
  cheer(scene(), "hurrah", "blue");
  offer("flour");
}

// ---- flour ----

void BatterStation::flourwork() {
  hideSprite(scene(), "Arrow");
  moveTo(scene().require("ftop"), kLidExit).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& flour = scene().require("flour");
  moveTo(flour, overBowl()).delay(1.0f).time(1.0f).ease(Ease::OutElastic);
  // The tilt ends at 3.0 s and startegg then plays the flour's emitter; the egg box only comes
  // alive in startegg1, at 5.5 + 1.0 = 6.5 s.
  rotateTo(flour, 70.0f).delay(2.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "startegg");
  scaleTo(scene().require("items"), recipe_.heapAfterFlour)
      .delay(2.8f)
      .time(3.0f)
      .ease(Ease::Linear);
  moveTo(flour, kExit).delay(5.5f).time(1.0f).ease(Ease::InElastic).onComplete(*this, "startegg1");
}

void BatterStation::startegg() {
  playEmitter(scene(), "flourpartical");
}

void BatterStation::startegg1() {
  cheer(scene(), "hurrah", "yellow");
  scene().require("eggopen").add<ScaleBtnEffect>();
  setButtonsEnabled(scene(), {"eggopen"}, true);
}

// ---- egg ----

void BatterStation::eggbtn() {
  GameObject& box = scene().require("eggopen");
  // Paused before the move below is made, so the pulse stops but the move is not held. The button
  // goes dead at once so that a second press cannot start this again.
  pauseTweens(box);
  setButtonsEnabled(scene(), {"eggopen"}, false);
  moveTo(box, kEggOffLeft).delay(1.3f).time(1.0f).ease(Ease::OutElastic);
  GameObject& egg = scene().require("egg");
  // The egg arrives at 0.3 + 1.0 = 1.3 s, when the box starts to leave. The target has the same
  // numbers as the egg's rest place in the drag rules; change both together.
  moveTo(egg, Vec2{-3.61f, 0.6619343f}).delay(0.3f).time(1.0f).ease(Ease::Linear);
  addDrag(egg);
}

void BatterStation::eggwork() {
  playSceneSound(scene(), "eggsound");
  playAnimation(scene(), "egg");
  invoke("andaanimation", 1.5);
}

void BatterStation::addflour1() {
  playEmitter(scene(), "brownpartical");
}

void BatterStation::betardrag() {
  addDrag(scene().require("beater"));
}

// ---- beating ----

void BatterStation::onbtn() {
  showSprite(scene(), "Arrow");
  // The beater's drop sends this step and leaves its collider on, which the button needs to be
  // touched.
  setButtonsEnabled(scene(), {"beater"}, true);
}

void BatterStation::betarstart() {
  playAnimation(scene(), "ring");
  playSceneSound(scene(), "beatersound");
  // A second press would start a second showlayer chain, and both would advance `count`, cutting
  // the beating short.
  setButtonsEnabled(scene(), {"beater"}, false);
  hideSprite(scene(), "Arrow");
  showlayer();
}

void BatterStation::showlayer() {
  // Calls 1 to 100 each move the alphas by 0.01, 1.0 in total, and book the next call 0.1 s later;
  // call 101, about 10 s after the first, ends the beating.
  ++count;
  if (count <= kBeatingSteps) {
    const float step = 1.0f / static_cast<float>(kBeatingSteps);
    fade(scene(), "material", step);
    for (std::string_view poured : recipe_.inTheBowl) fade(scene(), poured, -step);
    recursive();
    return;
  }
  stopAnimation(scene(), "ring");
  scene().require<SoundSource>("beatersound").stop();
  if (recipe_.praiseWhenBeaten) {
    playSceneSound(scene(), "amazing");
    hideSprite(scene(), "Arrow");
  }
  moveTo(scene().require("beater"), Vec2{-5.553287f, 6.2f})
      .delay(1.0f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "shownext");
}

void BatterStation::recursive() {
  invoke("showlayer", kBeatingStepSeconds);
}

void BatterStation::shownext() {
  springInNext(scene(), Vec2{3.466926f, -0.68f});
}

void BatterStation::nextbtn() {
  engine().loadScene(std::string(recipe_.nextScene));
}

}  // namespace bake
