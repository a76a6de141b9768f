/*
 * Runs the closing scene, where the child carries four treats in turn to the characters that eat
 * them, and then the end buttons fly in. Control passes along the table of turns: a treat's box
 * touching an eater's trigger settles and shrinks that treat, frees the next one to be dragged and
 * moves the guiding arrow. The last turn hides the arrow and calls the controller's showbtns
 * instead. Shared state is held mostly by the scene itself: whether a treat has its drag and
 * whether an eater still has its collider decide what can be carried and which face is drawn.
 */
#include "levels/shop/finalscene.hpp"

#include <algorithm>

#include "levels/shop/register_shop.hpp"
#include "levels/shop/treat_display.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/ad_service.hpp"
#include "platform/services/app.hpp"
#include "platform/services/store_link.hpp"
#include "platform/tween/tween.hpp"
#include "shell/parental_gate.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/guide_arrow.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {

// The scene object that carries the controller; the drag and the eating code reach it through this
// name.
constexpr std::string_view kController = "Finalscene";

// Linear search for the row whose `key` field equals `name`, or null. The result points into the
// table itself, so the table has to outlive it; both tables used here are static.
template <class Row, std::size_t N>
const Row* rowFor(const std::array<Row, N>& table, std::string_view Row::*key,
                  std::string_view name) {
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.*key == name; });
  return it == table.end() ? nullptr : &*it;
}

finalscene& controllerOf(Scene& scene) {
  return scene.require<finalscene>(kController);
}

// Where an end button flies in, when, and how it lands.
struct EndButton {
  std::string_view name;
  Vec2 to;
  float delay;
  Ease ease;
};
// The delays leave the buttons to land one by one: with one second of flight, home lands at 1.5 s,
// rateus runs from 1.8 to 2.8 s and replay from 3.2 to 4.2 s.
constexpr EndButton kEndButtons[] = {
    {"home", {-1.443891f, -0.85f}, 0.5f, Ease::OutElastic},
    {"rateus", {-0.01817775f, 0.22f}, 1.8f, Ease::OutBounce},
    {"replay", {1.439309f, -0.85f}, 3.2f, Ease::OutElastic},
};
constexpr float kEndButtonSeconds = 1.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The controller

void finalscene::configure(Fields& f) {
  f.get("rateUsLink", rateUsLink);
  bar.configure(f);
}

// Steps arrive by name, and the names here must match those sent to the controller. downArrow is
// not among them, since it takes a position and is called directly.
bool finalscene::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("showbtns", &finalscene::showbtns), step("homebtn", &finalscene::homebtn),
       step("rateusbtn", &finalscene::rateusbtn), step("replaybtn", &finalscene::replaybtn),
       step("changecups", &finalscene::changecups), step("changedonut", &finalscene::changedonut)});
}

void finalscene::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  Scene& s = scene();
  s.require("Arrow").add<DownArrowEffect>();
  // Just the first cup can be carried at the start. The other treats get their drag in eat(), one
  // per turn, which keeps the order of the table.
  s.require("cupo1").add<final_drag>();
  changecups();
  changedonut();
}

void finalscene::update() {
  engine().service<App>().forceLandscapeLeft();
  // When the step reports true, the loading panel is put away. A scene without that panel
  // therefore fails at this moment, not at the start.
  if (bar.step(engine(), kInterstitialPlacement)) {
    if (!bar.Loading) throw MissingObject("finalscene has no loading panel");
    bar.Loading->setActive(false);
  }
}

// Shared by the drag and the turns: the arrow points at the eater while a treat is carried, and
// back at the treat to pick up otherwise.
void finalscene::downArrow(float pX, float pY) {
  guideArrowTo(scene(), "Arrow", pX, pY);
}

void finalscene::showbtns() {
  Scene& s = scene();
  engine().service<AdService>().showBanner(kBannerPlacement);
  playEmitter(s, "d3");
  playEmitter(s, "d4");
  for (const EndButton& b : kEndButtons) {
    GameObject& button = s.require(b.name);
    moveTo(button, b.to).delay(b.delay).time(kEndButtonSeconds).ease(b.ease);
    button.add<ScaleBtnEffect>();
  }
}

// A press on home or replay that began just before the rate button's question opened leads
// nowhere: the question is answered (or closed) first.
void finalscene::homebtn() {
  if (ParentalGate::openIn(scene())) return;
  engine().loadScene("mainmenu");
}

// The store page is for grown-ups: it opens once the grown-ups' question is answered.
void finalscene::rateusbtn() {
  // The callback holds `this` and reads the link when it runs, so the controller must still exist
  // then. homebtn and replaybtn help by refusing to leave while the question is open.
  ParentalGate::ask(scene(), [this] { engine().service<StoreLink>().open(rateUsLink); });
}

void finalscene::replaybtn() {
  if (ParentalGate::openIn(scene())) return;
  engine().loadScene("selection");
}

void finalscene::changecups() {
  bake::changecups(scene());
}

void finalscene::changedonut() {
  bake::changedonut(scene());
}

// ---------------------------------------------------------------------------------------------
// Carrying a treat

const std::array<final_drag::Rules, 4> final_drag::kRules{{
    {.treat = "cupo1",
     .layers = {"cupo1", "cone", "sprinklez", "fruitz"},
     .home = {2.7f, -0.82f},
     .pressArrow = {2.94f, 0.74f},
     .releaseArrow = {2.92f, -0.02f}},
    {.treat = "cupo2",
     .layers = {"cupo2", "cone2", "sprinklez2", "fruitz2"},
     .home = {1.48f, -0.9f},
     .pressArrow = {1.4f, 0.48f},
     .releaseArrow = {1.54f, 0.11f}},
    {.treat = "donuto1",
     .layers = {"donuto1", "sauced1", "sprinklezd1", "fruitzd1"},
     .home = {-1.87f, -0.81f},
     .pressArrow = {-1.53f, 0.48f},
     .releaseArrow = {-1.73f, 0.11f}},
    {.treat = "donuto2",
     .layers = {"donuto2", "sauced2", "sprinklezd2", "fruitzd2"},
     .home = {-2.94f, -0.82f},
     .pressArrow = {-3.05f, 0.48f},
     .releaseArrow = {-2.92f, 0.11f}},
}};

const final_drag::Rules* final_drag::rulesFor(std::string_view objectName) {
  return rowFor(kRules, &Rules::treat, objectName);
}

void final_drag::awake() {
  // Only the treats make sounds; any other object just follows the finger.
  if (rulesFor(gameObject().name())) {
    pressSound = "touch";
    releaseSound = "chun";
  }
}

// Pairs layers and orders by index, so both lists must run in the same sequence, starting with the
// treat's body.
void final_drag::setOrders(const Rules& r, const std::array<int, 4>& orders) {
  for (std::size_t i = 0; i < r.layers.size(); ++i)
    setSortingOrder(scene(), r.layers[i], orders[i]);
}

// Raises the treat's layers to their carried orders and turns the arrow from the treat to its
// eater. An object without a row gets neither.
void final_drag::pressRules() {
  const Rules* r = rulesFor(gameObject().name());
  if (!r) return;
  showSprite(scene(), "Arrow");
  setOrders(*r, kHeldOrders);
  controllerOf(scene()).downArrow(r->pressArrow.x, r->pressArrow.y);
}

std::optional<Vec2> final_drag::dropTarget() const {
  // The eater, just under the point of the arrow that shows it while the treat is carried.
  const Rules* r = rulesFor(gameObject().name());
  if (!r) return std::nullopt;
  // For cupo1 the arrow stands at (2.94, 0.74), which gives a target of (2.94, 0.24).
  return Vec2{r->pressArrow.x, r->pressArrow.y - 0.5f};
}

// Undoes the press: resting orders, the arrow back over the treat's place, and the treat sent
// home. Unlike on the counter, the arrow stays visible, as the turn is not over.
void final_drag::releaseRules() {
  const Rules* r = rulesFor(gameObject().name());
  if (!r) return;
  setOrders(*r, kRestOrders);
  controllerOf(scene()).downArrow(r->releaseArrow.x, r->releaseArrow.y);
  returnTo(r->home);
}

// ---------------------------------------------------------------------------------------------
// Eating

// One row per turn, in the order of play. Each treat's box is named after no treat of its own:
// "box2" rides on the first cup.
const std::array<eatingthing::Turn, 4> eatingthing::kTurns{{
    {.box = "box2",
     .treat = "cupo1",
     .eater = "chracter1",
     .eatenAt = {2.818045f, -0.09697253f},
     .sound = "hurrah",
     .burst = "blue",
     .nextTreat = "cupo2",
     .nextEater = "chracter2",
     .nextArrow = {1.54f, 0.11f}},
    {.box = "box1",
     .treat = "cupo2",
     .eater = "chracter2",
     .eatenAt = {1.317688f, -0.2655065f},
     .sound = "rbest",
     .burst = "red",
     .nextTreat = "donuto1",
     .nextEater = "chracter3",
     .nextArrow = {-1.73f, 0.11f}},
    {.box = "box3",
     .treat = "donuto1",
     .eater = "chracter3",
     .eatenAt = {-1.641287f, -0.1459951f},
     .sound = "amazing",
     .burst = "yellow",
     .nextTreat = "donuto2",
     .nextEater = "chracter4",
     .nextArrow = {-2.92f, 0.11f}},
    {.box = "box4",
     .treat = "donuto2",
     .eater = "chracter4",
     .eatenAt = {-3.205602f, -0.2666627f},
     .sound = "didit",
     .burst = "green",
     .nextTreat = "",
     .nextEater = "",
     .nextArrow = {}},
}};

const eatingthing::Turn* eatingthing::turnFor(std::string_view boxName) {
  return rowFor(kTurns, &Turn::box, boxName);
}

namespace {

// The treat settles at the mouth and stops following the finger, even while it is still held.
GameObject& settle(Scene& scene, const eatingthing::Turn& t) {
  // Position first, then the drag is removed, so that letting go afterwards cannot run
  // releaseRules and send the eaten treat home. The depth is kept as it was.
  GameObject& treat = scene.require(t.treat);
  treat.setLocalPosition({t.eatenAt.x, t.eatenAt.y, treat.localPosition().z});
  if (auto* drag = treat.get<final_drag>()) treat.remove(*drag);
  return treat;
}

// Just the scale goes to zero; the treat object stays in the scene and can still be found by name.
void shrinkAway(GameObject& treat) {
  scaleTo(treat, Vec2{0.0f, 0.0f})
      .delay(eatingthing::kShrinkDelay)
      .time(eatingthing::kShrinkSeconds)
      .ease(Ease::Linear);
}

// The eater's collider goes for good: each character eats once.
void removeCollider(Scene& scene, std::string_view eater) {
  // Removed rather than switched off, because showFace takes a missing collider to mean that the
  // character has eaten.
  GameObject& character = scene.require(eater);
  if (auto* box = character.get<BoxCollider>()) character.remove(*box);
}

}  // namespace

// Filters by tag, then finds the turn by the name of the box that came in. A row that names no
// next treat ends the chain and must not reach eat(), which looks up the next eater and treat.
void eatingthing::triggerEnter(BoxCollider& other) {
  GameObject& entering = other.gameObject();
  if (entering.tag() != "eating") return;
  const Turn* t = turnFor(entering.name());
  if (!t) return;
  if (t->nextTreat.empty()) {
    eatLast(*t);
  } else {
    eat(*t);
  }
}

void eatingthing::eat(const Turn& t) {
  Scene& s = scene();
  shrinkAway(settle(s, t));
  removeCollider(s, t.eater);
  // The next eater becomes touchable together with its treat becoming draggable; without either
  // one the game would stop here.
  setColliderEnabled(s, t.nextEater, true);
  s.require(t.nextTreat).add<final_drag>();
  cheer(s, t.sound, t.burst);
  // The row's nextArrow equals the next treat's releaseArrow, for example (1.54, 0.11) for cupo2,
  // so the arrow shows the same spot before a first press and after a failed carry. Keep the two
  // tables in step.
  controllerOf(s).downArrow(t.nextArrow.x, t.nextArrow.y);
}

// Same settling and shrinking as in eat(), but with nothing to hand on: the arrow is hidden and
// the end buttons are called in.
void eatingthing::eatLast(const Turn& t) {
  Scene& s = scene();
  GameObject& treat = s.require(t.treat);
  treat.setLocalPosition({t.eatenAt.x, t.eatenAt.y, treat.localPosition().z});
  cheer(s, t.sound, t.burst);
  if (auto* drag = treat.get<final_drag>()) treat.remove(*drag);
  s.require<Sprite>("Arrow").hide();
  shrinkAway(treat);
  removeCollider(s, t.eater);
  controllerOf(s).showbtns();
}

// ---------------------------------------------------------------------------------------------
// The characters' faces

void eater_face::configure(Fields& f) {
  f.get("look", look);
  f.get("treat", treat);
}

void eater_face::showFace() {
  Sprite& face = gameObject().require<Sprite>();
  // A collider that is switched off still counts as present, so characters waiting for their turn
  // do not look as if they had eaten.
  if (!gameObject().get<BoxCollider>()) {
    face.setSprite(look + "_yum");
    return;
  }
  const GameObject* held = engine().system<PointerSystem>().pressedObject();
  // The mouth opens just for this character's own treat, and only while that treat has its drag:
  // pressing one whose turn has not come changes nothing. With nothing pressed, `held` is null and
  // the plain face shows.
  const bool fed = held && held->name() == treat && held->get<final_drag>();
  face.setSprite(fed ? look + "_eat" : look);
}

// ---------------------------------------------------------------------------------------------

void registerFinalScene(ComponentRegistry& registry) {
  registry.add<finalscene>("finalscene");
  registry.add<final_drag>("final_drag");
  registry.add<eatingthing>("eatingthing");
  registry.add<eater_face>("eater_face");
}

}  // namespace bake
