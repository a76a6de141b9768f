#include "levels/donut/bakingdonut.hpp"

#include <algorithm>
#include <string>

#include "levels/donut/register_donut.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/next_button.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {

// The oil in the pan, where a carried donut drops and where the carried spatula stirs bubbles.
constexpr DropArea kPan{-0.72f, 3.35f, -0.93f, 0.6f};

// Where a donut dropped into the pan shows at once before it glides down to its own place.
constexpr Vec2 kPanEntry{1.35f, 0.98f};

// The spatula's rest beside the pan, and the point off the right edge it flies away to.
constexpr Vec2 kSpoonRest{2.969411f, 0.9519757f};
constexpr Vec2 kSpoonGone{11.0f, 0.9519757f};

// Where the guide arrow points at the pan while something is carried.
constexpr Vec2 kArrowAtPan{1.53f, 0.67f};
// Where the Next button lands: on the wall left of the pan, clear of the pan and the tray.
constexpr Vec2 kNextShown{-3.0f, 1.1f};

constexpr int kHeldOrder = 50;
constexpr int kInPanOrder = 7;
constexpr int kSpoonTouchingOrder = 8;
constexpr int kSpoonLeftAreaOrder = 14;

// The three donuts' places in the pan, and what follows each drop: the next donut is offered,
// or, after the third, the spatula's turn comes.
struct PanPlace {
  std::string_view donut;
  Vec2 place;
  std::string_view offerNext;  // empty: call showspoon
};
constexpr PanPlace kPanPlaces[] = {
    {"donut1", {0.1f, -0.44f}, "donut2"},
    {"donut2", {1.35f, -0.47f}, "donut3"},
    {"donut3", {2.52f, -0.4f}, ""},
};

// What a carried object goes back to when it is let go outside the pan: its sorting order and its
// rest (local). These are also the objects whose pulse stops and that rise to the front while
// carried.
struct Rest {
  std::string_view object;
  int sortingOrder;
  Vec2 rest;
};
constexpr Rest kRests[] = {
    {"donut1", 9, {-3.65f, -1.8f}},
    {"donut2", 9, {-2.66f, -1.8f}},
    {"donut3", 9, {-1.7f, -1.8f}},
    {"spoon", 12, kSpoonRest},
};

// The spatula entering a flip area: the line it logs, the burst, and the donut it turns over to
// its fried side.
struct FlipOnEnter {
  std::string_view area;
  std::string_view log;
  std::string_view burst;
  std::string_view donut;
  std::string_view friedSide;
};
constexpr FlipOnEnter kFlips[] = {
    {"box1", "trigger Enter1", "blue", "donut1", "donut1s"},
    {"box2", "trigger Enter2", "red", "donut2", "donut2s"},
    {"box3", "trigger Enter3", "yellow", "donut3", "donut3s"},
};

// The spatula leaving a flip area with the count of flips matching: the area closes, its donut
// stops pulsing, and the next donut pulses and its area opens; after the third the station is
// done.
struct OpenOnExit {
  int count;
  std::string_view area;
  std::string_view log;
  std::string_view flipped;
  std::string_view nextDonut;  // empty: call shownext
  std::string_view nextArea;
};
constexpr OpenOnExit kOpens[] = {
    {1, "box1", "trigger exit1", "donut1", "donut2", "box2"},
    {2, "box2", "trigger exit2", "donut2", "donut3", "box3"},
    {3, "box3", "trigger exit3", "donut3", "", ""},
};

template <class Row, std::size_t N>
const Row* rowFor(const Row (&table)[N], std::string_view Row::*key, std::string_view name) {
  const auto* it = std::find_if(std::begin(table), std::end(table),
                                [&](const Row& r) { return r.*key == name; });
  return it == std::end(table) ? nullptr : it;
}

// Makes an object draggable with this station's rules and pulse to say so.
void offer(Scene& scene, std::string_view name) {
  GameObject& o = scene.require(name);
  o.add<donutb_drag>();
  o.add<ScaleBtnEffect>();
}

}  // namespace

// ---- bakingdonut ----

bool bakingdonut::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("onbtn", &bakingdonut::onbtn), step("offbtn", &bakingdonut::offbtn),
       step("showspoon", &bakingdonut::showspoon), step("startbox", &bakingdonut::startbox),
       step("shownext", &bakingdonut::shownext), step("shownext1", &bakingdonut::shownext1),
       step("nextbtn", &bakingdonut::nextbtn)});
}

void bakingdonut::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  playEmitter(scene(), "purple");
  GameManager& gm = GameManager::Instance();
  gm.mcount = 0;
  gm.donetfry = false;
  scene().require("Arrow1").add<DownArrowEffect>();
}

void bakingdonut::update() {
  engine().service<App>().forceLandscapeLeft();
}

void bakingdonut::onbtn() {
  playEmitter(scene(), "green");
  hideSprite(scene(), "Arrow1");
  showSprite(scene(), "offbtn");
  hideSprite(scene(), "onbtn");
  setButtonsEnabled(scene(), {"onbtn"}, false);
  setColliderEnabled(scene(), "onbtn", false);
  playEmitter(scene(), "Steam");
  playEmitter(scene(), "Steam1");
  if (GameManager::Instance().donetfry) return;
  // The arrow still bobs by the switch; that bob writes its whole position every frame and would
  // pull the arrow back there once the move below ends. So the bob stops here, and a new one of the
  // same kind (0.2 down and back over 0.5 s) starts at the pan the moment the arrow arrives.
  GameObject& arrow = scene().require("Arrow1");
  stopTweens(arrow);
  if (auto* bob = arrow.get<DownArrowEffect>()) arrow.remove(*bob);
  moveTo(arrow, kArrowAtPan).delay(0.5f).time(1.0f).ease(Ease::OutElastic);
  moveTo(arrow, Vec3{kArrowAtPan.x, kArrowAtPan.y - 0.2f, 0.0f})
      .delay(1.5f)
      .time(0.5f)
      .ease(Ease::OutSine)
      .loop(LoopKind::PingPong);
  offer(scene(), "donut1");
}

void bakingdonut::offbtn() {
  playEmitter(scene(), "green");
  hideSprite(scene(), "offbtn");
  showSprite(scene(), "onbtn");
  stopEmitter(scene(), "Steam");
  stopEmitter(scene(), "Steam1");
  setButtonsEnabled(scene(), {"offbtn"}, false);
  setColliderEnabled(scene(), "offbtn", false);
}

void bakingdonut::showspoon() {
  // The donuts fry while the spatula waits its 5 s.
  moveTo(scene().require("spoon"), kSpoonRest)
      .delay(5.0f)
      .time(1.0f)
      .ease(Ease::OutElastic)
      .onComplete(*this, "startbox");
}

void bakingdonut::startbox() {
  offer(scene(), "spoon");
  resumeTweens(scene().require("donut1"));
  setColliderEnabled(scene(), "box1", true);
}

void bakingdonut::shownext() {
  setColliderEnabled(scene(), "offbtn", true);
  hideSprite(scene(), "Arrow1");
  GameObject& spoon = scene().require("spoon");
  // Taken from the player mid-drag: the spatula follows the finger no more from the end of this
  // frame, and the release that follows does nothing.
  if (auto* drag = spoon.get<donutb_drag>()) spoon.remove(*drag);
  playSceneSound(scene(), "hurrah");
  playEmitter(scene(), "d1");
  playEmitter(scene(), "d2");
  setButtonsEnabled(scene(), {"onbtn", "offbtn"}, false);
  moveTo(spoon, kSpoonGone)
      .delay(0.5f)
      .time(1.0f)
      .ease(Ease::InElastic)
      .onComplete(*this, "shownext1");
}

void bakingdonut::shownext1() {
  springInNext(scene(), kNextShown);
}

void bakingdonut::nextbtn() {
  engine().loadScene("donutdecoration");
}

// ---- donutb_drag ----

void donutb_drag::pressRules() {
  showSprite(scene(), "Arrow1");
  if (!rowFor(kRests, &Rest::object, gameObject().name())) return;
  pauseTweens(gameObject());  // halts the pulse while carried
  gameObject().require<Sprite>().sortingOrder = kHeldOrder;
}

std::optional<Vec2> donutb_drag::dropTarget() const {
  // A donut goes into the pan; the spatula sweeps rather than drops.
  if (!rowFor(kPanPlaces, &PanPlace::donut, gameObject().name())) return std::nullopt;
  return kPan.centre();
}

std::optional<Vec2> donutb_drag::tapTarget() const {
  if (auto target = dropTarget()) return target;
  // The spatula: through the flip area open now, its box on the area's.
  const auto* own = gameObject().get<BoxCollider>();
  for (const FlipOnEnter& flip : kFlips) {
    const GameObject* area = scene().find(flip.area);
    const auto* box = area ? area->get<BoxCollider>() : nullptr;
    if (!box || !box->enabled()) continue;
    const Vec2 offset = own ? (own->worldCenter() - gameObject().position()).xy() : Vec2{};
    return box->worldCenter().xy() - offset;
  }
  return std::nullopt;
}

void donutb_drag::dragRules(Vec2 p) {
  if (!kPan.contains(p)) return;
  playEmitter(scene(), "bubbles");
  const PanPlace* place = rowFor(kPanPlaces, &PanPlace::donut, gameObject().name());
  if (!place) return;  // the spatula stirs the oil and never drops
  GameObject& donut = gameObject();
  donut.setLocalPosition({kPanEntry.x, kPanEntry.y, 0.0f});
  hideSprite(scene(), "Arrow1");
  donut.require<Sprite>().sortingOrder = kInPanOrder;
  // The donut keeps its collider; without its drag it takes no more touches. Its paused pulse
  // stays paused.
  drop(false);
  moveTo(donut, place->place).delay(0.5f).time(1.0f).ease(Ease::Linear);
  if (place->offerNext.empty()) {
    controller<bakingdonut>("Bakingdonut").showspoon();
  } else {
    offer(scene(), place->offerNext);
  }
}

void donutb_drag::releaseRules() {
  hideSprite(scene(), "Arrow1");
  const Rest* rest = rowFor(kRests, &Rest::object, gameObject().name());
  if (!rest) return;
  resumeTweens(gameObject());
  gameObject().require<Sprite>().sortingOrder = rest->sortingOrder;
  returnTo(rest->rest);
}

// ---- changeside ----

void changeside::triggerEnter(BoxCollider& other) {
  GameObject& area = other.gameObject();
  if (area.tag() != "change") return;
  engine().log().info("trigger Enter");
  GameObject& spoon = gameObject();
  spoon.require<Sprite>().sortingOrder = kSpoonTouchingOrder;
  // The flick: a quick turn and back.
  rotateTo(spoon, 15.0f).time(0.3f).ease(Ease::Linear);
  rotateTo(spoon, 0.0f).delay(0.4f).time(0.2f).ease(Ease::Linear);
  const FlipOnEnter* flip = rowFor(kFlips, &FlipOnEnter::area, area.name());
  if (!flip) return;
  engine().log().info(std::string(flip->log));
  ++GameManager::Instance().mcount;
  playEmitter(scene(), flip->burst);
  pauseTweens(scene().require(flip->donut));
  playSceneSound(scene(), "hurrah");
  hideSprite(scene(), flip->donut);
  showSprite(scene(), flip->friedSide);
}

void changeside::triggerExit(BoxCollider& other) {
  gameObject().require<Sprite>().sortingOrder = kSpoonLeftAreaOrder;
  engine().log().info("trigger exit");
  const OpenOnExit* open = rowFor(kOpens, &OpenOnExit::area, other.gameObject().name());
  if (!open || open->count != GameManager::Instance().mcount) return;
  engine().log().info(std::string(open->log));
  setColliderEnabled(scene(), open->area, false);
  pauseTweens(scene().require(open->flipped));
  if (open->nextDonut.empty()) {
    scene().require<bakingdonut>("Bakingdonut").shownext();
    return;
  }
  resumeTweens(scene().require(open->nextDonut));
  setColliderEnabled(scene(), open->nextArea, true);
}

// ---- registration ----

void registerBakingDonut(ComponentRegistry& registry) {
  registry.add<bakingdonut>("bakingdonut");
  registry.add<donutb_drag>("donutb_drag");
  registry.add<changeside>("changeside");
}

}  // namespace bake
