#include "levels/donut/donutdecoration.hpp"

#include <array>
#include <string>

#include "levels/donut/donut_toppings.hpp"
#include "levels/donut/register_donut.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "shell/game_manager.hpp"
#include "shell/saved_progress.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/next_button.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {

// The bars, by the number the bar buttons send: which panel opens, the burst that greets it (or
// none) and the four choices on it, which rock while the bar is up.
struct Bar {
  int number;
  GameObject* donutdecoration::*panel;
  const char* burst;
  std::array<const char*, 4> choices;
};

const std::array<Bar, 3> kBars{{
    {1, &donutdecoration::fruito, "green", {"fruite1", "fruite2", "fruite3", "fruite4"}},
    {2, &donutdecoration::sauceo, nullptr, {"sauce1", "sauce2", "sauce3", "sauce4"}},
    {3, &donutdecoration::sprinklo, nullptr, {"sprinkle1", "sprinkle2", "sprinkle3", "sprinkle4"}},
}};

// One round of decorating: the burst that greets a choice, the bar button whose pulse the choice
// stops, the bar button it hands the pulse to and switches on (none after the fruit, which brings
// the Next button instead), the layer on each of the two donuts, the shared-state field and the
// table of choices.
struct Round {
  const char* burst;
  const char* doneButton;
  const char* nextButton;
  std::array<const char*, 2> layers;
  int GameManager::*stored;
  const ToppingTable* table;
};

const Round kSauceRound{
    .burst = "blue",
    .doneButton = "btn1",
    .nextButton = "btn2",
    .layers = {"sauce1s", "sauce2s"},
    .stored = &GameManager::sauceld,
    .table = &kDonutSauces,
};
const Round kSprinkleRound{
    .burst = "yellow",
    .doneButton = "btn2",
    .nextButton = "btn3",
    .layers = {"sprinklez", "sprinklez1"},
    .stored = &GameManager::sprinkleld,
    .table = &kDonutSprinkles,
};
const Round kFruitRound{
    .burst = "red",
    .doneButton = "btn3",
    .nextButton = nullptr,
    .layers = {"fruitz", "fruitz1"},
    .stored = &GameManager::fruitld,
    .table = &kDonutFruits,
};

GameObject& panelOf(const donutdecoration& self, GameObject* donutdecoration::*field) {
  GameObject* panel = self.*field;
  if (!panel) throw MissingObject("donutdecoration has no bar panel set");
  return *panel;
}

// A choice of one round. The burst, the pulse and the opaque layers come with every choice; the
// stored number and the pictures change only for a choice the table has.
void choose(donutdecoration& self, const Round& round, int n) {
  Scene& scene = self.scene();
  playEmitter(scene, round.burst);
  pauseTweens(scene.require(round.doneButton));
  if (round.nextButton) {
    pulse(scene.require(round.nextButton));
    setButtonsEnabled(scene, {round.nextButton}, true);
  }
  for (const char* layer : round.layers) showSprite(scene, layer);
  if (!round.nextButton) self.shownext();
  const ToppingChoice* choice = findTopping(*round.table, n);
  if (!choice) return;
  GameManager::Instance().*round.stored = choice->stored;
  for (const char* layer : round.layers)
    scene.require<Sprite>(layer).setSprite(std::string(choice->sprite));
}

}  // namespace

void donutdecoration::configure(Fields& f) {
  f.object("fruito", fruito);
  f.object("sauceo", sauceo);
  f.object("sprinklo", sprinklo);
}

bool donutdecoration::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("changebar", &donutdecoration::changebar),
       step("changesauce", &donutdecoration::changesauce),
       step("changesprinkle", &donutdecoration::changesprinkle),
       step("changefruite", &donutdecoration::changefruite),
       step("shownext", &donutdecoration::shownext), step("nextbtn", &donutdecoration::nextbtn)});
}

void donutdecoration::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  // A new visit decorates afresh: nothing is chosen until the child picks it here.
  GameManager& gm = GameManager::Instance();
  gm.fruitld = 0;
  gm.sauceld = 0;
  gm.sprinkleld = 0;
  scene().require("btn1").add<ScaleBtnEffect>();
}

void donutdecoration::update() {
  engine().service<App>().forceLandscapeLeft();
}

void donutdecoration::changebar(int n) {
  for (const Bar& b : kBars) panelOf(*this, b.panel).setActive(false);
  for (const Bar& b : kBars) {
    if (b.number != n) continue;
    if (b.burst) playEmitter(scene(), b.burst);
    // The bar goes up first: its choices can be looked up only while it is active.
    panelOf(*this, b.panel).setActive(true);
    for (const char* choice : b.choices) rock(scene().require(choice));
  }
}

void donutdecoration::changesauce(int n) {
  choose(*this, kSauceRound, n);
}

void donutdecoration::changesprinkle(int n) {
  choose(*this, kSprinkleRound, n);
}

void donutdecoration::changefruite(int n) {
  choose(*this, kFruitRound, n);
}

void donutdecoration::shownext() {
  playEmitter(scene(), "d1");
  playEmitter(scene(), "d2");
  playSceneSound(scene(), "rbest");
  pulse(bringInNext(scene(), Vec2{1.7f, 0.54f}));
}

void donutdecoration::nextbtn() {
  unlockLevel(engine().service<SettingsStore>(), kLevel2Key);
  engine().loadScene("selection");
}

void registerDonutDecoration(ComponentRegistry& registry) {
  registry.add<donutdecoration>("donutdecoration");
}

}  // namespace bake
