#include "levels/cupcake/cupbaking.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "levels/cupcake/register_cupcake.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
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

constexpr int kInterstitialPlacement = 2;

// The tray's spot on the table: where the raw tray waits and where the baked one lands.
constexpr Vec2 kTableSpot{-3.269329f, -1.140024f};
// Where each tray stands inside the oven.
constexpr Vec2 kRawInOven{1.656301f, -0.864849f};
constexpr Vec2 kBakedInOven{1.450671f, -0.9200239f};
// Where the arrow points: at the tray on the table, and at the door once the baking is done.
constexpr Vec2 kArrowAtTable{-3.12f, 0.4f};
constexpr Vec2 kArrowAtDoor{1.44f, 0.37f};
// Where the Next button lands: on the wall above the table, clear of the oven and its door.
constexpr Vec2 kNextShown{-2.4f, 1.55f};

constexpr int kBakedRestOrder = 8;

int& timecount() {
  return GameManager::Instance().timecount;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The controller

void cupbaking::configure(Fields& f) {
  f.object("tchange", tchange);
  bar.configure(f);
}

bool cupbaking::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(*this, name, arg,
                       {step("ovenbtn", &cupbaking::ovenbtn), step("settray", &cupbaking::settray),
                        step("closedoor", &cupbaking::closedoor), step("onbtn", &cupbaking::onbtn),
                        step("timer", &cupbaking::timer), step("shownext", &cupbaking::shownext),
                        step("nextbtn", &cupbaking::nextbtn)});
}

void cupbaking::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  // The panel covers the scene while its bar fills; play goes on beneath it.
  bar.empty();
  bar.begin();
  playSceneSound(scene(), "letsplay");
  playEmitter(scene(), "green");
  scene().require("Arrow").add<DownArrowEffect>();
  timecount() = kUnbaked;
}

void cupbaking::update() {
  engine().service<App>().forceLandscapeLeft();
  if (bar.step(engine(), kInterstitialPlacement)) bar.Loading->setActive(false);
}

void cupbaking::ovenbtn() {
  Scene& s = scene();
  cheer(s, "amazing", "green");
  setButtonsEnabled(s, {"door"}, false);
  setColliderEnabled(s, "door", false);
  hideSprite(s, "door");
  showSprite(s, "opendoor");
  // The first time the oven opens the raw tray is to go in; after baking, the baked tray already
  // has its drag and the arrow stays on the door.
  if (timecount() == kUnbaked) {
    s.require("tray").add<tray_drag>();
    downArrow(kArrowAtTable.x, kArrowAtTable.y);
  }
}

void cupbaking::settray() {
  Scene& s = scene();
  cheer(s, "rbest", "green");
  setButtonsEnabled(s, {"opendoor"}, true);
  // From the oven's floor, where the drop left it, onto the rack.
  moveTo(s.require("tray"), kRawInOven).delay(0.4f).time(1.0f).ease(Ease::Linear);
  downArrow(4.08f, 0.43f);
}

void cupbaking::closedoor() {
  Scene& s = scene();
  cheer(s, "amazing", "blue");
  setSortingOrder(s, "door", 20);
  setButtonsEnabled(s, {"opendoor"}, false);
  // The closed door shows again but stays dead until the baking is done.
  showSprite(s, "door");
  hideSprite(s, "opendoor");
  downArrow(2.87f, 1.78f);
  setButtonsEnabled(s, {"btnon"}, true);
}

void cupbaking::onbtn() {
  Scene& s = scene();
  hideSprite(s, "Arrow");
  setButtonsEnabled(s, {"btnon"}, false);
  playSceneSound(s, "clocksound");  // loops until the last tick
  timer();
}

void cupbaking::timer() {
  Scene& s = scene();
  const int count = --timecount();
  if (count >= 0) {
    s.require<TextMesh>("Text").text = " " + std::to_string(count);
    invoke("timer", kTickSeconds);
    return;
  }
  // The tick after " 0": the cupcakes are baked.
  s.require<SoundSource>("clocksound").stop();
  showSprite(s, "Arrow");
  hideSprite(s, "btnon");
  setButtonsEnabled(s, {"door"}, true);
  setColliderEnabled(s, "door", true);
  if (!tchange) throw MissingObject("cupbaking has no tchange object");
  tchange->setActive(false);
  showSprite(s, "baked");
  s.require("baked").add<tray_drag>();
  downArrow(kArrowAtDoor.x, kArrowAtDoor.y);
}

void cupbaking::shownext() {
  Scene& s = scene();
  playEmitter(s, "d1");
  playEmitter(s, "d2");
  hideSprite(s, "Arrow");
  springInNext(s, kNextShown);
}

void cupbaking::nextbtn() {
  engine().loadScene("cupdecoration");
}

void cupbaking::downArrow(float pX, float pY) {
  guideArrowTo(scene(), "Arrow", pX, pY);
}

// ---------------------------------------------------------------------------------------------
// The drag of the two trays

// The raw tray goes from the table into the oven: it lands on the oven's floor and settray lifts
// it onto the rack. The baked tray comes out to the table, drawn in front of everything while it
// is carried, and lands on the tray's table spot. Neither takes touches after its drop.
const std::array<tray_drag::Rules, 2> tray_drag::kRules{{
    {.object = "tray",
     .onlyUnbaked = true,
     .heldOrder = -1,
     .showArrowOnPress = false,
     .pressArrow = {1.72f, 0.4f},
     .area = DropArea{-0.47f, 3.52f, -2.04f, 0.57f},
     .hideArrowOnDrop = false,
     .keepsCollider = false,
     .dropAt = {1.71f, -2.05f},
     .dropStep = "settray",
     .restOrder = -1,
     .releaseArrow = kArrowAtTable,
     .rest = kTableSpot},
    {.object = "baked",
     .onlyUnbaked = false,
     .heldOrder = 100,
     .showArrowOnPress = true,
     .pressArrow = kArrowAtTable,
     .area = DropArea{-4.8f, -1.4f, -1.93f, 0.08f},
     .hideArrowOnDrop = true,
     .keepsCollider = false,
     .dropAt = kTableSpot,
     .dropStep = "shownext",
     .restOrder = kBakedRestOrder,
     .releaseArrow = {1.14f, 1.21f},
     .rest = kBakedInOven},
}};

const tray_drag::Rules* tray_drag::rulesFor(std::string_view objectName) {
  for (const auto& r : kRules)
    if (r.object == objectName) return &r;
  return nullptr;
}

std::optional<Vec2> tray_drag::dropTarget() const {
  const Rules* r = rulesFor(gameObject().name());
  if (!r) return std::nullopt;
  return r->area.centre();
}

void tray_drag::awake() {
  // Only the trays make sounds; any other object just follows the finger.
  if (rulesFor(gameObject().name())) {
    pressSound = "touch";
    releaseSound = "chun";
  }
}

const tray_drag::Rules* tray_drag::liveRules() const {
  const Rules* r = rulesFor(gameObject().name());
  if (!r || (r->onlyUnbaked && timecount() != cupbaking::kUnbaked)) return nullptr;
  return r;
}

cupbaking& tray_drag::station() const {
  return controller<cupbaking>("Cupbaking");
}

void tray_drag::pressRules() {
  const Rules* r = liveRules();
  if (!r) return;
  if (r->heldOrder >= 0) setSortingOrder(scene(), gameObject().name(), r->heldOrder);
  if (r->showArrowOnPress) showSprite(scene(), "Arrow");
  station().downArrow(r->pressArrow.x, r->pressArrow.y);
}

void tray_drag::dragRules(Vec2 position) {
  const Rules* r = rulesFor(gameObject().name());
  if (!r || !r->area.contains(position)) return;
  if (r->hideArrowOnDrop) hideSprite(scene(), "Arrow");
  drop(!r->keepsCollider);
  gameObject().setLocalPosition({r->dropAt.x, r->dropAt.y, 0.0f});
  engine().send(scene().require("Cupbaking"), r->dropStep);
}

void tray_drag::releaseRules() {
  const Rules* r = liveRules();
  if (!r) return;
  if (r->restOrder >= 0) setSortingOrder(scene(), gameObject().name(), r->restOrder);
  station().downArrow(r->releaseArrow.x, r->releaseArrow.y);
  returnTo(r->rest);
}

// ---------------------------------------------------------------------------------------------
// The oven's light

void oven_glow::light() {
  Sprite& glow = gameObject().require<Sprite>();
  const int count = timecount();
  if (count < 0 || count >= cupbaking::kUnbaked) {
    litSince_ = -1.0;
    glow.hide();
    return;
  }
  const double now = engine().time().game;
  if (litSince_ < 0.0) litSince_ = now;
  // Starts bright and breathes down to kLowAlpha and back.
  const double phase = 2.0 * std::numbers::pi * (now - litSince_) / kPulseSeconds;
  const float breath = static_cast<float>(0.5 + 0.5 * std::cos(phase));
  glow.color = Color::white(kLowAlpha + (1.0f - kLowAlpha) * breath);
}

// ---------------------------------------------------------------------------------------------
// Pictures in layers

void sprite_layers::awake() {
  base_ = gameObject().get<Sprite>();
  layers_.clear();
  for (GameObject* child : gameObject().children()) collect(*child);
  follow();
}

void sprite_layers::collect(GameObject& object) {
  if (auto* s = object.get<Sprite>())
    layers_.emplace_back(s, base_ ? s->sortingOrder - base_->sortingOrder : 0);
  for (GameObject* child : object.children()) collect(*child);
}

void sprite_layers::follow() {
  if (!base_) return;
  for (auto& [layer, above] : layers_) {
    layer->color = base_->color;
    layer->sortingOrder = base_->sortingOrder + above;
  }
}

void registerCupBaking(ComponentRegistry& registry) {
  registry.add<cupbaking>("cupbaking");
  registry.add<tray_drag>("tray_drag");
  registry.add<oven_glow>("oven_glow");
  registry.add<sprite_layers>("sprite_layers");
}

}  // namespace bake
