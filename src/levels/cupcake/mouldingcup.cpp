#include "levels/cupcake/mouldingcup.hpp"

#include <algorithm>
#include <iterator>

#include "levels/cupcake/register_cupcake.hpp"
#include "platform/core/fields.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite_animator.hpp"
#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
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

// Where the spoon waits to be taken at first (and after a let-go), where it waits after a pour,
// where it dips in the bowl and lifts out to, and where it leaves to at the end.
constexpr Vec2 kSpoonRest{1.518647f, 1.437256f};
constexpr Vec2 kSpoonBack{2.005357f, 1.0f};
constexpr Vec2 kInBowl{-1.796518f, -0.3218112f};
constexpr Vec2 kOutOfBowl{-1.796518f, 0.0f};
constexpr Vec2 kSpoonGone{11.0f, -0.3218112f};
// Where the Next button lands: above the tray, clear of the cups.
constexpr Vec2 kNextShown{2.9f, 1.75f};

// The spoon's tilt while it dips and pours, and the trigger's gentler tilt.
constexpr float kTipped = 50.0f;
constexpr float kTriggerTilt = 30.0f;

// The spoon's three sprites and their sorting orders: at rest and in the bowl, while carried
// (in front of everything), and while pouring (the running batter in front of the rim).
constexpr const char* kSpoonParts[] = {"spoon", "smaterial", "spoonf"};
struct SpoonOrders {
  int spoon, batter, rim;
};
constexpr SpoonOrders kRestOrders{8, 10, 9};
constexpr SpoonOrders kCarriedOrders{50, 51, 52};
constexpr SpoonOrders kPouringOrders{20, 23, 21};

void sortSpoon(Scene& scene, const SpoonOrders& o) {
  const int orders[] = {o.spoon, o.batter, o.rim};
  for (std::size_t i = 0; i < std::size(orders); ++i)
    setSortingOrder(scene, kSpoonParts[i], orders[i]);
}

// One pour: where the spoon glides to above cup n, the pour's clip of the spoon's batter, the
// praise, and the cup's batter. The back row (cups 1 to 3) stands lower than the spoon pouring
// into the front row hangs, seen over the front row's rims, so the spoon over a front cup is in no
// back cup's mouth; the batter poured into the back row falls further ("pour_far").
struct Pour {
  int cup;
  Vec2 position;
  const char* clip;
  const char* sound;
  const char* emitter;
  const char* layer;
};
constexpr Pour kPours[] = {
    {1, {1.610953f, 0.4570312f}, "pour_far", "rbest", "red", "band1"},
    {2, {2.71258f, 0.4570312f}, "pour_far", "hurrah", "yellow", "band2"},
    {3, {3.963077f, 0.4570312f}, "pour_far", "hurrah", "red", "band3"},
    {4, {1.491857f, -0.3886745f}, "pour", "rbest", "yellow", "band4"},
    {5, {2.772128f, -0.3886745f}, "pour", "rbest", "yellow", "band5"},
    {6, {4.14172f, -0.4225023f}, "pour", "rbest", "yellow", "band6"},
};
constexpr int kCups = static_cast<int>(std::size(kPours));

// Where the spoon drops, and what it must hold to drop there. Both drops keep the spoon's
// collider: it is carried again after each scoop and each pour.
struct SpoonArea {
  const char* place;
  DropArea area;
  bool loaded;  // the value of spoonbool the area takes the spoon with
  void (spoon_drag::*drop)(bool keepCollider);
  bool keepsCollider;
};
const SpoonArea kSpoonAreas[] = {
    {"bowl", DropArea{-3.69f, -0.85f, -1.18f, 0.31f}, false, &spoon_drag::intoBowl, true},
    {"cups", DropArea{0.3f, 4.16f, -1.65f, -0.03f}, true, &spoon_drag::overCups, true},
};

bool isSpoon(const GameObject& object) {
  return object.name() == "spoon";
}

// What the trigger does when the spoon meets the batter in the bowl, by the scoop just counted:
// where the cups' arrow goes (none: it shows where it stands) and whose collider opens.
struct ScoopRow {
  int mcount;
  std::optional<Vec2> arrowTo;
  const char* opens;
};
const ScoopRow kScoopRows[] = {
    {1, std::nullopt, "band1"},        {2, Vec2{2.25f, 0.14f}, "band2"},
    {3, Vec2{3.4f, 0.14f}, "band3"},   {4, Vec2{0.86f, -0.64f}, "band4"},
    {5, Vec2{2.35f, -0.64f}, "band5"}, {6, Vec2{3.6f, -0.64f}, "band6"},
};

// What the trigger does when the spoon meets a cup's batter layer: the first five open "box1";
// the sixth hides both arrows and hands the spoon to the controller's scoop step.
struct CupRow {
  const char* layer;
  bool last;
};
constexpr CupRow kCupRows[] = {{"band1", false}, {"band2", false}, {"band3", false},
                               {"band4", false}, {"band5", false}, {"band6", true}};

// What the trigger does when the spoon leaves a tagged collider: whether "Arrow1" hides, and the
// line it logs.
struct LeaveRow {
  const char* tag;
  bool hidesCupArrow;
  const char* log;
};
constexpr LeaveRow kLeaveRows[] = {{"cupmaterial", true, "trigger exit1"},
                                   {"bmaterial", false, "trigger exit2"}};

// The row of a table whose `key` equals `value`; none when no row has it.
template <class Row, std::size_t N, class Key, class Value>
const Row* rowWhere(const Row (&table)[N], Key Row::*key, const Value& value) {
  const auto* it = std::find_if(std::begin(table), std::end(table),
                                [&](const Row& r) { return value == r.*key; });
  return it == std::end(table) ? nullptr : it;
}

// The pour of cup n; none outside 1 to 6.
const Pour* pourOf(int n) {
  return rowWhere(kPours, &Pour::cup, n);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// mouldingcup

bool mouldingcup::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("showspoon", &mouldingcup::showspoon), step("shows", &mouldingcup::shows),
       step("adddrag", &mouldingcup::adddrag), step("workspoon", &mouldingcup::workspoon),
       step("chalani", &mouldingcup::chalani), step("shows1", &mouldingcup::shows1),
       step("adddrag1", &mouldingcup::adddrag1), step("finalstep", &mouldingcup::finalstep),
       step("shownext", &mouldingcup::shownext), step("nextbtn", &mouldingcup::nextbtn)});
}

void mouldingcup::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  Scene& s = scene();
  playEmitter(s, "green");
  GameObject& cupArrow = s.require("Arrow1");
  cupArrow.add<DownArrowEffect>();
  hideSprite(s, "Arrow1");
  s.require("Arrow").add<DownArrowEffect>();
  GameManager& gm = GameManager::Instance();
  gm.mcount = 0;
  gm.spoonbool = false;
  // The spoon slides in from off screen and can be taken on the way.
  GameObject& spoon = s.require("spoon");
  moveTo(spoon, kSpoonRest).delay(0.3f).time(1.0f).ease(Ease::OutElastic);
  spoon.add<spoon_drag>();
}

void mouldingcup::update() {
  engine().service<App>().forceLandscapeLeft();
}

void mouldingcup::showspoon() {
  GameManager::Instance().spoonbool = true;
  rotateTo(scene().require("spoon"), kTipped)
      .delay(0.5f)
      .time(0.5f)
      .ease(Ease::Linear)
      .onComplete(*this, "shows");
}

void mouldingcup::shows() {
  Scene& s = scene();
  cheer(s, "amazing", "blue");
  showSprite(s, "Arrow1");
  hideSprite(s, "Arrow");
  showSprite(s, "smaterial");
  GameObject& spoon = s.require("spoon");
  rotateTo(spoon, 0.0f).delay(1.0f).time(0.5f).ease(Ease::Linear);
  moveTo(spoon, kOutOfBowl).delay(1.5f).time(0.5f).ease(Ease::Linear).onComplete(*this, "adddrag");
}

void mouldingcup::adddrag() {
  ++GameManager::Instance().mcount;
  scene().require("spoon").add<spoon_drag>();
}

void mouldingcup::workspoon() {
  // The spoon is over the cups: the arrow that showed the way there goes, so it never lies over
  // the pouring spoon.
  hideSprite(scene(), "Arrow1");
  GameObject& spoon = scene().require("spoon");
  if (const Pour* pour = pourOf(GameManager::Instance().mcount))
    moveTo(spoon, pour->position).delay(0.3f).time(1.0f).ease(Ease::Linear);
  rotateTo(spoon, kTipped).delay(1.3f).time(0.5f).ease(Ease::Linear).onComplete(*this, "chalani");
}

void mouldingcup::chalani() {
  sortSpoon(scene(), kPouringOrders);
  const Pour* pour = pourOf(GameManager::Instance().mcount);
  scene().require<SpriteAnimator>("smaterial").play(pour ? pour->clip : "");
  invoke("shows1", 0.7);
}

void mouldingcup::shows1() {
  Scene& s = scene();
  showSprite(s, "Arrow");
  hideSprite(s, "Arrow1");
  const int n = GameManager::Instance().mcount;
  if (const Pour* pour = pourOf(n)) {
    cheer(s, pour->sound, pour->emitter);
    showSprite(s, pour->layer);
    if (n == kCups) invoke("finalstep", 0.2);
  }
  hideSprite(s, "smaterial");
  if (n >= kCups) return;
  GameObject& spoon = s.require("spoon");
  rotateTo(spoon, 0.0f).delay(1.0f).time(0.5f).ease(Ease::Linear);
  moveTo(spoon, kSpoonBack).delay(2.0f).time(1.0f).ease(Ease::Linear).onComplete(*this, "adddrag1");
}

void mouldingcup::adddrag1() {
  GameManager::Instance().spoonbool = false;
  scene().require("spoon").add<spoon_drag>();
}

void mouldingcup::finalstep() {
  GameObject& spoon = scene().require("spoon");
  if (auto* drag = spoon.get<spoon_drag>()) spoon.remove(*drag);
  moveTo(spoon, kSpoonGone).delay(0.3f).time(1.0f).ease(Ease::Linear).onComplete(*this, "shownext");
}

void mouldingcup::shownext() {
  hideSprite(scene(), "Arrow");
  springInNext(scene(), kNextShown);
}

void mouldingcup::nextbtn() {
  engine().loadScene("cupbaking");
}

void mouldingcup::downArrow(float pX, float pY) {
  guideArrowTo(scene(), "Arrow1", pX, pY);
}

// ---------------------------------------------------------------------------------------------
// spoon_drag

void spoon_drag::awake() {
  // Only the spoon has rules and sounds; any other object just follows the finger.
  if (isSpoon(gameObject())) {
    pressSound = "touch";
    releaseSound = "chun";
  }
}

void spoon_drag::pressRules() {
  if (!isSpoon(gameObject())) return;
  // Taken while it still slides in, the spoon follows the finger from now on, not the slide: a
  // drop then happens where the child sees the spoon. No other move of the spoon runs while it
  // can be taken.
  stopTweens(gameObject());
  sortSpoon(scene(), kCarriedOrders);
}

std::optional<Vec2> spoon_drag::dropTarget() const {
  if (!isSpoon(gameObject())) return std::nullopt;
  const bool loaded = GameManager::Instance().spoonbool;
  for (const SpoonArea& a : kSpoonAreas)
    if (a.loaded == loaded) return a.area.centre();
  return std::nullopt;
}

void spoon_drag::dragRules(Vec2 p) {
  if (!isSpoon(gameObject())) return;
  const bool loaded = GameManager::Instance().spoonbool;
  for (const SpoonArea& a : kSpoonAreas) {
    if (a.loaded == loaded && a.area.contains(p)) {
      (this->*(a.drop))(a.keepsCollider);
      return;
    }
  }
}

void spoon_drag::releaseRules() {
  if (!isSpoon(gameObject())) return;
  sortSpoon(scene(), kRestOrders);
  returnTo(kSpoonRest);
}

void spoon_drag::intoBowl(bool keepCollider) {
  gameObject().setLocalPosition({kInBowl.x, kInBowl.y, 0.0f});
  sortSpoon(scene(), kRestOrders);
  drop(!keepCollider);
  engine().send(scene().require("Mouldingcup"), "showspoon");
}

void spoon_drag::overCups(bool keepCollider) {
  // The sorting orders stay raised until the pour: the spoon glides over the cups in front.
  drop(!keepCollider);
  engine().send(scene().require("Mouldingcup"), "workspoon");
}

// ---------------------------------------------------------------------------------------------
// spoonmaterial

void spoonmaterial::configure(Fields& f) {
  f.get("bmaterial", bmaterial);
  f.get("cupmaterial", cupmaterial);
}

void spoonmaterial::triggerEnter(BoxCollider& other) {
  Scene& s = scene();
  GameObject& met = other.gameObject();
  if (met.tag() == "bmaterial") {
    const int n = ++GameManager::Instance().mcount;
    hideSprite(s, "Arrow");
    showSprite(s, "smaterial");
    rotateTo(s.require("spoon"), kTriggerTilt).time(0.5f).ease(Ease::Linear);
    const ScoopRow* row = rowWhere(kScoopRows, &ScoopRow::mcount, n);
    if (!row) return;
    if (row->arrowTo)
      s.require<mouldingcup>("Mouldingcup").downArrow(row->arrowTo->x, row->arrowTo->y);
    else
      showSprite(s, "Arrow1");
    setColliderEnabled(s, row->opens, true);
    return;
  }
  if (met.tag() != "cupmaterial") return;
  hideSprite(s, "smaterial");
  GameObject& spoon = s.require("spoon");
  rotateTo(spoon, kTriggerTilt).time(0.5f).ease(Ease::Linear);
  const CupRow* row = rowWhere(kCupRows, &CupRow::layer, std::string_view(met.name()));
  if (!row) return;
  showSprite(s, row->layer);
  if (!row->last) {
    setColliderEnabled(s, "box1", true);
    setColliderEnabled(s, row->layer, false);
    return;
  }
  hideSprite(s, "Arrow1");
  hideSprite(s, "Arrow");
  setColliderEnabled(s, row->layer, false);
  if (auto* drag = spoon.get<spoon_drag>()) spoon.remove(*drag);
  s.require<mouldingcup>("Mouldingcup").showspoon();
}

void spoonmaterial::triggerExit(BoxCollider& other) {
  Scene& s = scene();
  engine().log().info("trigger exit");
  const LeaveRow* row =
      rowWhere(kLeaveRows, &LeaveRow::tag, std::string_view(other.gameObject().tag()));
  if (!row) return;
  if (row->hidesCupArrow) hideSprite(s, "Arrow1");
  rotateTo(s.require("spoon"), 0.0f).time(0.5f).ease(Ease::Linear);
  setColliderEnabled(s, "box1", false);
  engine().log().info(row->log);
}

void registerMouldingCup(ComponentRegistry& registry) {
  registry.add<mouldingcup>("mouldingcup");
  registry.add<spoon_drag>("spoon_drag");
  registry.add<spoonmaterial>("spoonmaterial");
}

}  // namespace bake
