#include "levels/shop/cashcounter.hpp"

#include <string>

#include "levels/shop/register_shop.hpp"
#include "levels/shop/treat_display.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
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

// Where a customer stands at the counter, and where one walking off ends up (world).
constexpr Vec2 kAtCounter{-0.19f, -0.19f};
constexpr Vec2 kWalkedOff{10.8f, 0.2436791f};
// The box at the counter and away with the customer (local; the box sits at the root).
constexpr Vec2 kBoxAtCounter{3.117968f, 0.19f};
constexpr Vec2 kBoxAway{11.0f, 0.19f};
constexpr Vec2 kBoxScale{0.7f, 0.9f};
// The customer's note: where it is held out, and where it goes into the till (local).
constexpr Vec2 kNoteHeldOut{0.54f, -0.17f};
constexpr Vec2 kNoteInTill{-0.85f, -2.63f};
// Where the treats wait off the counter between customers (local, at the root).
constexpr Vec2 kParked{0.46f, -5.5f};
constexpr Vec2 kNextShown{3.56f, 0.73f};
// Where a note of change lands: in the paws of the customer at the counter (world), and how
// small it gets on the way, taken in.
constexpr Vec2 kInPaws{-0.19f, 0.3f};
constexpr float kTakenScale = 0.6f;
// A wrong note's "not that one": a small sideways shake.
constexpr Vec3 kWrongShake{0.12f, 0.0f, 0.0f};
constexpr float kWrongShakeSeconds = 0.4f;

GameManager& gm() {
  return GameManager::Instance();
}

std::string numbered(std::string_view stem, int n) {
  return std::string(stem) + std::to_string(n);
}

// The till's display: two digits, as it shows "00" at rest.
void showOnTill(Scene& scene, int amount) {
  std::string digits = std::to_string(amount);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  scene.require<TextMesh>("text").text = digits;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The controller

const std::array<cashcounter::ChangeNote, 5> cashcounter::kNotes{{
    {50, "50", "btn50", "501"},
    {20, "20", "btn20", "201"},
    {10, "10", "btn10", "101"},
    {2, "2", "btn2", "21"},
    {1, "1", "btn1", "11"},
}};

// Returns the first row that fits, which is the largest because kNotes runs from 50 down to 1. An
// owed 35 skips 50 and gives 20; 0 or less fits no row, since the smallest value is 1.
const cashcounter::ChangeNote* cashcounter::noteFor(int owed) {
  for (const ChangeNote& note : kNotes)
    if (owed >= note.value) return &note;
  return nullptr;
}

bool cashcounter::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("chractermove", &cashcounter::chractermove),
       step("aajachracter", &cashcounter::aajachracter), step("showorder", &cashcounter::showorder),
       step("showcup", &cashcounter::showcup), step("showdonut", &cashcounter::showdonut),
       step("show100", &cashcounter::show100), step("btn100", &cashcounter::btn100),
       step("close100", &cashcounter::close100), step("balnce", &cashcounter::balnce),
       step("btn50", &cashcounter::btn50), step("btn20", &cashcounter::btn20),
       step("btn10", &cashcounter::btn10), step("btn2", &cashcounter::btn2),
       step("btn1", &cashcounter::btn1), step("position", &cashcounter::position),
       step("nullparent", &cashcounter::nullparent), step("nextbtn", &cashcounter::nextbtn),
       step("changecups", &cashcounter::changecups),
       step("changedonut", &cashcounter::changedonut)});
}

void cashcounter::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  Scene& s = scene();
  playSceneSound(s, "letsplay");
  playEmitter(s, "green");
  remainder = 0;
  count = 0;
  GameManager& g = gm();
  g.sellcup = 0;
  g.selldonut = 0;
  g.totalbill = 0;
  g.pcount = 0;
  g.dcount = 0;
  hideSprite(s, "Arrow");
  s.require("Arrow").add<DownArrowEffect>();
  lit_ = nullptr;
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    GameObject& note = s.require(kNotes[i].button);
    restScales_[i] = note.localScale();
    note.add<changenote>();
  }
  chractermove();
  changedonut();
  changecups();
}

void cashcounter::update() {
  engine().service<App>().forceLandscapeLeft();
}

void cashcounter::chractermove() {
  Scene& s = scene();
  ++count;
  if (count <= kCustomers) {
    playSceneSound(s, "hurrah");
    moveTo(s.require(numbered("chracter", count)), kAtCounter)
        .delay(0.4f)
        .time(2.5f)
        .ease(Ease::Linear)
        .onComplete(*this, "aajachracter");
    return;
  }
  // All four are served.
  playEmitter(s, "d1");
  playEmitter(s, "d2");
  springInNext(s, kNextShown);
}

void cashcounter::aajachracter() {
  GameManager& g = gm();
  Random& dice = engine().random();
  // The upper bound is left out, giving 1 to 3, one for each entry of kCounterSlots. The sell
  // counts stay as drawn, while pcount and dcount are copies that pack counts down. With 2 cups
  // and 3 donuts the bill is 5 * 2 + 10 * 3 = 40 and remainder starts at 60.
  g.sellcup = dice.range(1, 4);
  g.pcount = g.sellcup;
  g.selldonut = dice.range(1, 4);
  g.dcount = g.selldonut;
  g.totalbill = kCupPrice * g.sellcup + kDonutPrice * g.selldonut;
  remainder = kPaidWith - g.totalbill;
  showorder();
}

void cashcounter::showorder() {
  Scene& s = scene();
  scaleTo(s.require(numbered("cup", gm().sellcup)), Vec2{1.0f, 1.0f})
      .delay(1.0f)
      .time(1.0f)
      .ease(Ease::Linear);
  // Both pictures grow over the same delay and time, so the callback on this one tween stands for
  // both; a second callback on the cup picture would run showcup twice.
  scaleTo(s.require(numbered("donut", gm().selldonut)), Vec2{1.0f, 1.0f})
      .delay(1.0f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "showcup");
}

void cashcounter::showcup() {
  Scene& s = scene();
  playSceneSound(s, "popup");
  moveLocalTo(s.require("packing"), kBoxAtCounter).delay(2.5f).time(1.0f).ease(Ease::Linear);
  for (int i = 1; i <= gm().sellcup; ++i) {
    GameObject& cup = s.require(numbered("cupo", i));
    moveLocalTo(cup, kCounterSlots[i - 1]).delay(2.0f).time(1.0f).ease(Ease::Linear);
    cup.add<counterdrag>();
  }
}

void cashcounter::showdonut() {
  Scene& s = scene();
  for (int i = 1; i <= gm().selldonut; ++i) {
    GameObject& donut = s.require(numbered("donuto", i));
    moveLocalTo(donut, kCounterSlots[i - 1]).delay(1.4f).time(1.0f).ease(Ease::Linear);
    donut.add<counterdrag>();
  }
}

void cashcounter::show100() {
  Scene& s = scene();
  showOnTill(s, gm().totalbill);
  for (const std::string& order :
       {numbered("cup", gm().sellcup), numbered("donut", gm().selldonut)})
    scaleTo(s.require(order), Vec2{0.0f, 0.0f}).delay(1.0f).time(1.0f).ease(Ease::Linear);
  showSprite(s, "100");
  setColliderEnabled(s, "100", true);
  setButtonsEnabled(s, {"100"}, true);
  pulse(s.require("100"));
}

void cashcounter::btn100() {
  // The note takes no more taps from here: a second tap while it flies would start a second
  // flight, and each arrival hands out the change again.
  Scene& s = scene();
  setButtonsEnabled(s, {"100"}, false);
  setColliderEnabled(s, "100", false);
  moveLocalTo(s.require("100"), kNoteInTill)
      .delay(0.5f)
      .time(1.5f)
      .ease(Ease::Linear)
      .onComplete(*this, "close100");
}

void cashcounter::close100() {
  Scene& s = scene();
  playEmitter(s, "purple");
  hideSprite(s, "100");
  setColliderEnabled(s, "100", false);
  setButtonsEnabled(s, {"100"}, false);
  GameObject& note = s.require("100");
  note.setLocalPosition({kNoteHeldOut.x, kNoteHeldOut.y, note.localPosition().z});
  // Paid: the till now shows the change to give, and counts it down note by note.
  showOnTill(s, remainder);
  balnce();
}

void cashcounter::balnce() {
  Scene& s = scene();
  if (const ChangeNote* note = noteFor(remainder)) {
    setButtonsEnabled(s, {note->button}, true);
    // The note to give is the only one that pulses, from its rest size: a fresh pulse each time
    // it is lit.
    GameObject& button = s.require(note->button);
    if (auto* old = button.get<ScaleBtnEffect>()) button.remove(*old);
    button.add<ScaleBtnEffect>();
    lit_ = note;
    return;
  }
  // Nothing more is owed: the customer walks off with the box.
  setButtonsEnabled(s, {"50", "20", "10", "2", "1"}, false);
  moveLocalTo(s.require("packing"), kBoxAway).delay(2.2f).time(1.0f).ease(Ease::Linear);
  moveTo(s.require(numbered("chracter", count)), kWalkedOff)
      .delay(1.5f)
      .time(2.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "nullparent");
}

void cashcounter::give(const ChangeNote& note) {
  Scene& s = scene();
  playEmitter(s, "yellow");
  remainder -= note.value;
  showOnTill(s, remainder);
  lit_ = nullptr;
  setButtonsEnabled(s, {note.button}, false);
  // Given, the note stops pulsing and is back at its rest size, like the others.
  GameObject& button = s.require(note.button);
  stopTweens(button);
  button.setLocalScale(restScales_[indexOf(note)]);
  // Its copy flies into the customer's paws, shrinking as it is taken. The shrink ends in the
  // same frame as the flight, after it, so it is the one that runs `position`.
  GameObject& copy = s.require(note.copy);
  moveTo(copy, kInPaws).delay(0.4f).time(1.0f).ease(Ease::Linear);
  scaleTo(copy, Vec2{kTakenScale, kTakenScale})
      .delay(0.4f)
      .time(1.0f)
      .ease(Ease::Linear)
      .onComplete(*this, "position");
}

std::size_t cashcounter::indexOf(const ChangeNote& note) {
  return static_cast<std::size_t>(&note - kNotes.data());
}

void cashcounter::notetouched(std::string_view button) {
  // Only while the child is to give a note: any other note says "not that one". Before the
  // payment, and while a note flies, the notes are still.
  if (!lit_ || lit_->button == button) return;
  Scene& s = scene();
  GameObject& note = s.require(button);
  stopMoveTweens(note);
  punchPosition(note, kWrongShake).time(kWrongShakeSeconds);
  playSceneSound(s, "chun");
}

// The indexes in these five steps follow the row order of kNotes, 50 at 0 down to 1 at 4, so the
// table cannot be reordered alone.
void cashcounter::btn50() {
  give(kNotes[0]);
}
void cashcounter::btn20() {
  give(kNotes[1]);
}
void cashcounter::btn10() {
  give(kNotes[2]);
}
void cashcounter::btn2() {
  give(kNotes[3]);
}
void cashcounter::btn1() {
  give(kNotes[4]);
}

void cashcounter::position() {
  for (const ChangeNote& note : kNotes) {
    GameObject& copy = scene().require(note.copy);
    copy.setLocalPosition({0, 0, 0});
    copy.setLocalScale({1, 1, 1});
  }
  balnce();
}

void cashcounter::nullparent() {
  Scene& s = scene();
  // Detached back slot first: at equal sorting orders the treat detached first is drawn first,
  // so the back treat stays behind the two in front of it for the next customer too.
  for (const char* treat : {"cupo3", "cupo1", "cupo2", "donuto3", "donuto1", "donuto2"})
    s.require(treat).setParent(nullptr, true);
  GameObject& box = s.require("packing");
  box.setParent(nullptr, true);
  // Detached, their local positions are world positions: off the counter, below the frame.
  for (const counterdrag::Treat& treat : counterdrag::kTreats)
    s.require(treat.object).setLocalPosition({kParked.x, kParked.y, 0.0f});
  scaleTo(box, kBoxScale).delay(1.0f).time(1.0f).ease(Ease::Linear);
  showOnTill(s, 0);
  chractermove();
}

void cashcounter::nextbtn() {
  engine().loadScene("finalscene");
}

void cashcounter::changecups() {
  bake::changecups(scene());
}

void cashcounter::changedonut() {
  bake::changedonut(scene());
}

// ---------------------------------------------------------------------------------------------
// The treats' drag

// Cups fill the front of the box, donuts its back.
const std::array<counterdrag::Treat, 6> counterdrag::kTreats{{
    {"cupo1", true, 1, {"cupo1", "cone", "sprinklez", "fruitz"}, {-0.79f, -0.81f}},
    {"cupo2", true, 2, {"cupo2", "cone2", "sprinklez2", "fruitz2"}, {-0.1f, -0.95f}},
    {"cupo3", true, 3, {"cupo3", "cone3", "sprinklez3", "fruitz3"}, {0.73f, -0.95f}},
    {"donuto1", false, 1, {"donuto1", "sauced1", "sprinklezd1", "fruitzd1"}, {-0.65f, 0.04f}},
    {"donuto2", false, 2, {"donuto2", "sauced2", "sprinklezd2", "fruitzd2"}, {0.12f, 0.04f}},
    {"donuto3", false, 3, {"donuto3", "sauced3", "sprinklezd3", "fruitzd3"}, {0.59f, 0.04f}},
}};

const counterdrag::Treat* counterdrag::treatFor(std::string_view objectName) {
  for (const Treat& t : kTreats)
    if (t.object == objectName) return &t;
  return nullptr;
}

std::optional<Vec2> counterdrag::dropTarget() const {
  if (!treatFor(gameObject().name())) return std::nullopt;
  return kPackingZone.centre();
}

void counterdrag::awake() {
  if (!treatFor(gameObject().name())) return;
  pressSound = "touch";
  releaseSound = "chun";
  // A treat packed for an earlier customer had its collider switched off with its drag; it
  // takes touches again now that it is offered again.
  if (auto* box = gameObject().get<BoxCollider>()) box->setEnabled(true);
}

// Layers keep their order by taking consecutive numbers from bottom up: 57 to 60 while held, 11 to
// 14 in the box, 7 to 10 on the counter.
void counterdrag::sortLayers(const Treat& treat, int bottom) {
  for (std::size_t i = 0; i < treat.layers.size(); ++i)
    setSortingOrder(scene(), treat.layers[i], bottom + static_cast<int>(i));
}

void counterdrag::pressRules() {
  const Treat* treat = treatFor(gameObject().name());
  if (!treat) return;
  showSprite(scene(), "Arrow");
  sortLayers(*treat, kHeldOrder);
}

void counterdrag::dragRules(Vec2 position) {
  const Treat* treat = treatFor(gameObject().name());
  if (!treat || !kPackingZone.contains(position)) return;
  pack(*treat);
}

void counterdrag::pack(const Treat& treat) {
  Scene& s = scene();
  cheer(s, "rbest", "red");
  hideSprite(s, "Arrow");
  GameManager& g = GameManager::Instance();
  // A reference, so the decrement lands in GameManager itself. With 2 cups ordered pcount goes 2,
  // 1, 0: the first cup returns early below and the second brings in the donuts.
  int& left = treat.cup ? g.pcount : g.dcount;
  --left;
  GameObject& self = gameObject();
  // The position is set before the reparenting because kAboveBox is in the old parent's
  // coordinates; after setParent the same numbers would be read as a place inside the box.
  self.setLocalPosition({kAboveBox.x, kAboveBox.y, 0.0f});
  sortLayers(treat, kPackedOrder);
  // The drag goes and the collider is switched off (kept, for the next customer's order), so
  // the packed treat takes no more touches.
  drop(false);
  if (auto* box = self.get<BoxCollider>()) box->setEnabled(false);
  self.setParent(&s.require("packing"), true);
  moveLocalTo(self, treat.inBox).time(1.0f).ease(Ease::Linear);
  if (left != 0) return;
  cashcounter& station = controller<cashcounter>("CashCounter");
  if (treat.cup)
    station.showdonut();
  else
    station.show100();
}

void counterdrag::releaseRules() {
  const Treat* treat = treatFor(gameObject().name());
  if (!treat) return;
  hideSprite(scene(), "Arrow");
  sortLayers(*treat, kRestOrder);
  returnTo(kCounterSlots[treat->slot - 1]);
}

// ---------------------------------------------------------------------------------------------
// A note of change pressed

void changenote::pointerDown() {
  scene().require<cashcounter>("CashCounter").notetouched(gameObject().name());
}

void registerCashCounter(ComponentRegistry& registry) {
  registry.add<cashcounter>("cashcounter");
  registry.add<changenote>("changenote");
  registry.add<counterdrag>("counterdrag");
}

}  // namespace bake
