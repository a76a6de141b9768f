#include "levels/donut/fridgescene.hpp"

#include <iterator>

#include "levels/donut/register_donut.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/guide_arrow.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/next_button.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {

// How far the mist over the chilled dough drifts up and back.
constexpr float kMistDrift = 0.12f;

// Where the bowl stands: on the table, and on the fridge shelf (local positions).
constexpr Vec2 kTableRest{-2.53f, -1.66f};
constexpr Vec2 kShelfRest{1.712672f, 0.8571721f};
// Where the Next button lands: on the wall over the window, clear of the fridge and the bowl.
constexpr Vec2 kNextShown{-2.4f, 1.2f};

// Where the clock waits off to the right once the chilling is over.
constexpr Vec2 kClockParked{11.0f, 0.653393f};

// The sprites of the bowl, back to front (the dough's frost and the mist over it show once the
// dough is chilled), and their sorting orders at rest and while held (held, the bowl passes in
// front of the fridge and its doors).
constexpr const char* kBowlParts[] = {"bowl", "material", "frost", "bfront", "mist"};
constexpr int kRestOrders[] = {8, 10, 11, 12, 13};
constexpr int kHeldOrders[] = {80, 100, 110, 120, 130};
constexpr int kBowlPartCount = static_cast<int>(std::size(kBowlParts));

void sortBowl(Scene& scene, const int (&orders)[kBowlPartCount]) {
  for (int i = 0; i < kBowlPartCount; ++i) setSortingOrder(scene, kBowlParts[i], orders[i]);
}

// One arrow shown or hidden.
struct ArrowChange {
  const char* arrow;
  bool show;
};

void apply(Scene& scene, const ArrowChange (&changes)[2]) {
  for (const ArrowChange& c : changes) {
    if (c.show)
      showSprite(scene, c.arrow);
    else
      hideSprite(scene, c.arrow);
  }
}

// The rules of one dragged object in one state of the dough.
struct DragRow {
  const char* object;
  bool chilled;            // the value of bakeddonet this row is for
  ArrowChange onPress[2];  // after the sorting orders go up
  DropArea area;           // where the object drops, tested on every drag frame
  void (fridge_drag::*drop)(bool keepCollider);  // what the drop does
  bool keepsCollider;                            // the object stays touchable after the drop
  ArrowChange onRelease[2];  // a release outside the area, before the orders go back down
  Vec2 rest;                 // where a release outside the area puts the object back at once
};

// Before chilling the bowl goes from the table into the fridge; once chilled, from the shelf back
// to the table. The first drop keeps the bowl's collider because it is picked up again from the
// shelf; the last one keeps it too (only the drag goes), the bowl then takes touches to no effect.
const DragRow kDragRows[] = {
    {"bowl",
     false,
     {{"Arrow", true}, {"Arrow1", false}},
     DropArea{-0.04f, 3.27f, -0.9f, 2.48f},
     &fridge_drag::intoFridge,
     true,
     {{"Arrow", false}, {"Arrow1", true}},
     kTableRest},
    {"bowl",
     true,
     {{"Arrow", false}, {"Arrow1", true}},
     DropArea{-3.89f, -1.09f, -2.43f, -0.66f},
     &fridge_drag::ontoTable,
     true,
     {{"Arrow", true}, {"Arrow1", false}},
     kShelfRest},
};

const DragRow* rowFor(const GameObject& object) {
  const bool chilled = GameManager::Instance().bakeddonet;
  for (const DragRow& row : kDragRows)
    if (object.name() == row.object && row.chilled == chilled) return &row;
  return nullptr;
}

bool hasRows(const GameObject& object) {
  for (const DragRow& row : kDragRows)
    if (object.name() == row.object) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// fridgescene

bool fridgescene::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("closebtn", &fridgescene::closebtn), step("setbowl", &fridgescene::setbowl),
       step("openbtn", &fridgescene::openbtn), step("clockwork", &fridgescene::clockwork),
       step("timeup", &fridgescene::timeup), step("showindi", &fridgescene::showindi),
       step("shownext", &fridgescene::shownext), step("nextbtn", &fridgescene::nextbtn)});
}

void fridgescene::start() {
  clockParked_ = false;
  bowlServed_ = false;
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  playEmitter(scene(), "yellow");
  GameManager::Instance().bakeddonet = false;
  hideSprite(scene(), "Arrow1");
  scene().require("Arrow").add<DownArrowEffect>();
  scene().require("Arrow1").add<DownArrowEffect>();
}

void fridgescene::update() {
  engine().service<App>().forceLandscapeLeft();
}

void fridgescene::closebtn() {
  Scene& s = scene();
  cheer(s, "amazing", "green");
  setButtonsEnabled(s, {"closedoor"}, false);
  setColliderEnabled(s, "closedoor", false);
  if (!GameManager::Instance().bakeddonet) {
    // The bowl is to be picked up from the table; the fridge can be shut again from now on.
    hideSprite(s, "Arrow");
    showSprite(s, "Arrow1");
    setButtonsEnabled(s, {"opendoor"}, true);
  } else {
    // The chilled bowl is to be taken off the shelf; the open door stays dead. A clock still on
    // its way out is put away at once, so it never hides the bowl, and the arrow moves from the
    // door to the bowl now rather than when the clock would have arrived.
    if (!clockParked_) {
      GameObject& clock = s.require("clock");
      stopTweens(clock);
      clock.setPosition({kClockParked.x, kClockParked.y, clock.position().z});
      // The step the clock's exit would have run, run now (and traced like any step).
      engine().send(*this, "showindi");
    }
    showSprite(s, "Arrow");
    hideSprite(s, "Arrow1");
  }
  // One drag on the bowl, however often the door is opened: shut again before the bowl went in,
  // the door's next opening would otherwise give the bowl a second one, and each drop would run
  // twice.
  // Once the chilled bowl is back on the table it takes no drag again: the door opened after
  // that (shut first while the bowl stood outside) must not serve it a second time.
  GameObject& bowl = s.require("bowl");
  if (!bowlServed_ && !bowl.get<fridge_drag>()) bowl.add<fridge_drag>();
  hideSprite(s, "closedoor");
  showSprite(s, "opendoor");
}

void fridgescene::setbowl() {
  Scene& s = scene();
  cheer(s, "rbest", "green");
  // From the bottom of the fridge, where the drop left it, up onto the shelf.
  moveTo(s.require("bowl"), kShelfRest).delay(0.3f).time(1.0f).ease(Ease::Linear);
  hideSprite(s, "Arrow");
  downArrow(4.18f, 1.81f);
}

void fridgescene::openbtn() {
  Scene& s = scene();
  cheer(s, "amazing", "blue");
  hideSprite(s, "Arrow");
  showSprite(s, "closedoor");
  hideSprite(s, "opendoor");
  setButtonsEnabled(s, {"opendoor"}, false);
  moveTo(s.require("clock"), Vec2{1.65f, 0.653393f})
      .delay(0.3f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "clockwork");
}

void fridgescene::clockwork() {
  Scene& s = scene();
  playSceneSound(s, "clocksound");
  // The speeds set the durations (the times given are overruled): the long hand turns 30 degrees
  // at 2.6 degrees a second, about 11.5 s of chilling from its start at 0.
  rotateTo(s.require("large"), -30.0f)
      .time(10.0f)
      .speed(2.6f)
      .ease(Ease::Linear)
      .onComplete(*this, "timeup");
  rotateTo(s.require("small"), -360.0f)
      .time(8.0f)
      .speed(30.0f)
      .ease(Ease::Linear)
      .loop(LoopKind::Loop);
}

void fridgescene::timeup() {
  Scene& s = scene();
  s.require<SoundSource>("clocksound").stop();
  GameManager::Instance().bakeddonet = true;
  pauseTweens(s.require("large"));
  pauseTweens(s.require("small"));
  // The cold shows on the dough, behind the shut door until it opens: frost, and a little mist
  // that drifts up and down over the bowl.
  showSprite(s, "frost");
  showSprite(s, "mist");
  GameObject& mist = s.require("mist");
  const Vec3 low = mist.localPosition();
  moveLocalTo(mist, Vec2{low.x, low.y + kMistDrift})
      .time(1.6f)
      .ease(Ease::InOutSine)
      .loop(LoopKind::PingPong);
  moveTo(s.require("clock"), kClockParked)
      .delay(0.8f)
      .time(1.0f)
      .ease(Ease::InElastic)
      .onComplete(*this, "showindi");
  setButtonsEnabled(s, {"closedoor"}, true);
  setColliderEnabled(s, "closedoor", true);
}

void fridgescene::showindi() {
  clockParked_ = true;
  downArrow(1.84f, 1.81f);
}

void fridgescene::shownext() {
  bowlServed_ = true;
  springInNext(scene(), kNextShown);
}

void fridgescene::nextbtn() {
  engine().loadScene("donutcutting");
}

void fridgescene::downArrow(float pX, float pY) {
  guideArrowTo(scene(), "Arrow", pX, pY);
}

// ---------------------------------------------------------------------------------------------
// fridge_drag

void fridge_drag::awake() {
  // Only objects with rules make sounds; any other object just follows the finger.
  if (hasRows(gameObject())) {
    pressSound = "click";
    releaseSound = "chun";
  }
}

void fridge_drag::pressRules() {
  const DragRow* row = rowFor(gameObject());
  if (!row) return;
  sortBowl(scene(), kHeldOrders);
  apply(scene(), row->onPress);
}

std::optional<Vec2> fridge_drag::dropTarget() const {
  const DragRow* row = rowFor(gameObject());
  if (!row) return std::nullopt;
  return row->area.centre();
}

void fridge_drag::dragRules(Vec2 p) {
  const DragRow* row = rowFor(gameObject());
  if (!row || !row->area.contains(p)) return;
  (this->*(row->drop))(row->keepsCollider);
}

void fridge_drag::releaseRules() {
  const DragRow* row = rowFor(gameObject());
  if (!row) return;
  apply(scene(), row->onRelease);
  sortBowl(scene(), kRestOrders);
  returnTo(row->rest);
}

void fridge_drag::intoFridge(bool keepCollider) {
  // The bowl lands at the bottom of the fridge, drawn behind the doors again; setbowl lifts it
  // onto the shelf.
  gameObject().setLocalPosition({kShelfRest.x, -1.44f, 0.0f});
  sortBowl(scene(), kRestOrders);
  drop(!keepCollider);
  engine().send(scene().require("FridgeScene"), "setbowl");
}

void fridge_drag::ontoTable(bool keepCollider) {
  // The sorting orders stay raised: the bowl stays in front of everything to the end.
  Scene& s = scene();
  playSceneSound(s, "didit");
  for (const char* emitter : {"green", "blue", "yellow", "thanda"}) playEmitter(s, emitter);
  hideSprite(s, "Arrow1");
  drop(!keepCollider);
  // The bowl glides onto its place on the table from a spot just above and to the left of it,
  // once the delay is over.
  moveTo(gameObject(), kTableRest).delay(0.3f).time(1.0f).ease(Ease::Linear);
  gameObject().setLocalPosition({-3.269329f, -1.140024f, 0.0f});
  engine().send(scene().require("FridgeScene"), "shownext");
}

void registerFridgeScene(ComponentRegistry& registry) {
  registry.add<fridgescene>("fridgescene");
  registry.add<fridge_drag>("fridge_drag");
}

}  // namespace bake
