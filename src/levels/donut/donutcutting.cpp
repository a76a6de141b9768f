#include "levels/donut/donutcutting.hpp"

#include <string>

#include "levels/donut/register_donut.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/next_button.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {
constexpr int kInterstitialPlacement = 3;
constexpr Vec2 kCutterRest{2.78f, -0.32f};
// Where the Next button lands: on the table left of the board, clear of the board and the dough.
constexpr Vec2 kNextShown{-3.0f, -1.0f};
}  // namespace

// ---------------------------------------------------------------------------------------------
// The controller

void donutcutting::configure(Fields& f) {
  bar.configure(f);
}

bool donutcutting::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("bowlwork", &donutcutting::bowlwork), step("playani", &donutcutting::playani),
       step("stopsound", &donutcutting::stopsound), step("stopani", &donutcutting::stopani),
       step("showdonut", &donutcutting::showdonut), step("adddrag", &donutcutting::adddrag),
       step("shownext", &donutcutting::shownext), step("nextbtn", &donutcutting::nextbtn)});
}

void donutcutting::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  // The panel covers the scene while its bar fills; play goes on beneath it.
  bar.empty();
  bar.begin();
  playEmitter(scene(), "purple");
  GameManager::Instance().donutcount = 0;
  scene().require("Arrow").add<DownArrowEffect>();
  scene().require("Arrow1").add<DownArrowEffect>();
  hideSprite(scene(), "Arrow1");
  // The bowl can be dragged from the first frame, loading panel or not.
  scene().require("bowl").add<dcutdrag>();
}

void donutcutting::update() {
  engine().service<App>().forceLandscapeLeft();
  // The bar is advanced once per frame, and the panel goes on the frame that step answers true.
  if (bar.step(engine(), kInterstitialPlacement)) bar.Loading->setActive(false);
}

void donutcutting::bowlwork() {
  hideSprite(scene(), "Arrow1");
  cheer(scene(), "rbest", "green");
  GameObject& bowl = scene().require("bowl");
  GameObject& material = scene().require("material");
  GameObject& baked = scene().require("baked");
  // The bowl settles over the board, tips, pours its dough into a sheet and flies off.
  moveTo(bowl, Vec2{-0.53f, -0.26f}).delay(0.5f).time(1.0f).ease(Ease::OutElastic);
  rotateTo(bowl, -60.0f).delay(1.5f).time(1.0f).ease(Ease::Linear).onComplete(*this, "playani");
  scaleTo(material, Vec2{0.5f, 0.5f})
      .delay(2.5f)
      .time(3.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "stopani");
  scaleTo(baked, Vec2{0.5f, 0.5f})
      .delay(2.5f)
      .time(3.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "stopsound");
  moveTo(bowl, Vec2{-11.0f, -0.2629935f}).delay(6.0f).time(1.0f).ease(Ease::OutElastic);
}

void donutcutting::playani() {
  playSceneSound(scene(), "pouring");  // loops until stopsound
  showSprite(scene(), "layerani");
  playAnimation(scene(), "layerani");
}

void donutcutting::stopsound() {
  scene().require<SoundSource>("pouring").stop();
}

void donutcutting::stopani() {
  cheer(scene(), "amazing", "green");
  hideSprite(scene(), "layerani");
  stopAnimation(scene(), "layerani");
  GameObject& cutter = scene().require("cutter");
  moveTo(cutter, kCutterRest).delay(0.5f).time(1.0f).ease(Ease::OutElastic);
  // This is the drag for the first cut; adddrag supplies the later ones. The pulse is added just
  // this once, since it stays on the cutter.
  cutter.add<dcutdrag>();
  cutter.add<ScaleBtnEffect>();
}

void donutcutting::cutterwork(float x, float y, float x1, float y1, float x2, float y2) {
  hideSprite(scene(), "Arrow1");
  GameObject& cutter = scene().require("cutter");
  // Glide over the spot, pause, press down, pause, go back: the three moves never overlap.
  moveTo(cutter, Vec2{x, y}).time(1.0f).ease(Ease::Linear);
  // The press lands at 2.7 s and brings up the donut; the return ends at 4.5 s and leads to
  // adddrag. The count is therefore already raised when adddrag reads it.
  moveTo(cutter, Vec2{x1, y1})
      .delay(1.7f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "showdonut");
  moveTo(cutter, Vec2{x2, y2})
      .delay(3.5f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "adddrag");
}

void donutcutting::showdonut() {
  cheer(scene(), "hurrah", "red");
  // Raised before it is used, so the first cut turns 0 into 1 and shows "donut1".
  const int count = ++GameManager::Instance().donutcount;
  const std::string donut = "donut" + std::to_string(count);
  showSprite(scene(), donut);
  engine().log().info(donut);
}

void donutcutting::adddrag() {
  GameObject& cutter = scene().require("cutter");
  // After cuts 1 and 2 the cutter gets a new drag; after cut 3 it gets none, so it cannot be
  // dragged while it leaves.
  if (GameManager::Instance().donutcount < kDonuts) {
    cutter.add<dcutdrag>();
    return;
  }
  playSceneSound(scene(), "nicework");
  playEmitter(scene(), "d2");
  playEmitter(scene(), "d1");
  hideSprite(scene(), "Arrow1");
  moveTo(cutter, Vec2{4.59f, -0.03f}).time(0.5f).ease(Ease::Linear).onComplete(*this, "shownext");
}

void donutcutting::shownext() {
  springInNext(scene(), kNextShown);
}

void donutcutting::nextbtn() {
  engine().loadScene("donutbaking");
}

// ---------------------------------------------------------------------------------------------
// The drag of the bowl and the cutter

const std::array<dcutdrag::Rules, 2> dcutdrag::kRules{{
    {"bowl", DropArea{-1.41f, 2.69f, -2.67f, 0.06f}, Vec2{-4.224453f, -1.586309f}, "Arrow", false,
     &dcutdrag::bowlDropped},
    {"cutter", DropArea{-1.19f, 2.54f, -2.61f, -1.02f}, kCutterRest, "", true,
     &dcutdrag::cutterDropped},
}};

// The row order must follow the numbering of the donut sprites, since the row comes from the count
// before the cut and the sprite from the count after it. The size is tied to kDonuts: raising that
// without adding rows would leave zeroed ones that send the cutter to the origin.
const std::array<dcutdrag::Cut, donutcutting::kDonuts> dcutdrag::kCuts{{
    {"donut1", {-0.17f, -1.23f}, {-0.17f, -1.74f}, kCutterRest},
    {"donut2", {0.81f, -1.49f}, {0.81f, -1.77f}, kCutterRest},
    {"donut3", {1.79f, -1.49f}, {1.79f, -1.77f}, kCutterRest},
}};

dcutdrag::dcutdrag() {
  pressSound = "click";
  releaseSound = "chun";
}

const dcutdrag::Rules* dcutdrag::rulesFor(std::string_view objectName) {
  // The pointer leads into a static table, so it stays valid for as long as the program runs.
  for (const auto& r : kRules)
    if (r.object == objectName) return &r;
  return nullptr;
}

std::optional<Vec2> dcutdrag::dropTarget() const {
  const Rules* r = rulesFor(gameObject().name());
  if (!r) return std::nullopt;
  return r->area.centre();
}

const dcutdrag::Rules* dcutdrag::rules() const {
  // Looked up by name at each event, so renaming the bowl or the cutter in the scene would leave
  // it following the finger with no rules and no error.
  return rulesFor(gameObject().name());
}

void dcutdrag::pressRules() {
  const Rules* r = rules();
  if (!r) return;
  if (!r->restArrow.empty()) hideSprite(scene(), r->restArrow);
  showSprite(scene(), "Arrow1");
  // True for the cutter, whose pulse would otherwise go on under the finger; the bowl has none.
  if (r->holdsTweens) pauseTweens(gameObject());
}

void dcutdrag::dragRules(Vec2 position) {
  const Rules* r = rules();
  // Checked on each drag frame, so the drop happens as soon as the object enters the area, without
  // waiting for the finger to lift.
  if (!r || !r->area.contains(position)) return;
  r->dropped(*this);
}

void dcutdrag::releaseRules() {
  const Rules* r = rules();
  if (!r) return;
  // Undoes what pressRules did, then sends the object home. This is the path of a release outside
  // the area, since a drop takes the drag away first.
  if (r->holdsTweens) resumeTweens(gameObject());
  if (!r->restArrow.empty()) showSprite(scene(), r->restArrow);
  hideSprite(scene(), "Arrow1");
  returnTo(r->rest);
}

void dcutdrag::bowlDropped(dcutdrag& drag) {
  // Only the drag goes; the collider stays (nothing else grabs the bowl, and it flies off).
  drag.drop(false);
  drag.controller<donutcutting>("DonutCutting").bowlwork();
}

void dcutdrag::cutterDropped(dcutdrag& drag) {
  // The collider stays: the cutter gets a new drag for each cut. Its pulse stays paused, since
  // the release that would resume it never comes.
  drag.drop(false);
  // The count of finished donuts is the index of the next cut: with 1 done, row 1 glides to (0.81,
  // -1.49) and presses down to y -1.77. The range check keeps a count outside 0 to 2 from reading
  // past the table.
  const int count = GameManager::Instance().donutcount;
  if (count < 0 || count >= donutcutting::kDonuts) return;
  const Cut& cut = kCuts[static_cast<std::size_t>(count)];
  drag.engine().log().info(std::string(cut.log));
  drag.controller<donutcutting>("DonutCutting")
      .cutterwork(cut.over.x, cut.over.y, cut.pressed.x, cut.pressed.y, cut.rest.x, cut.rest.y);
}

void registerDonutCutting(ComponentRegistry& registry) {
  // These strings match the typeName of each class and have to stay in step with it.
  registry.add<donutcutting>("donutcutting");
  registry.add<dcutdrag>("dcutdrag");
}

}  // namespace bake
