#include "levels/cupcake/cupdecoration.hpp"

#include <array>
#include <span>
#include <string>

#include "levels/cupcake/cupcake_toppings.hpp"
#include "levels/cupcake/register_cupcake.hpp"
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

// The bars, by the number the bar buttons send, and the debug line that opening one writes (or
// none). Opening a bar only shows it: no burst, and its choices do not rock.
struct Bar {
  int number;
  GameObject* cupdecoration::*panel;
  const char* logLine;
};

const std::array<Bar, 4> kBars{{
    {1, &cupdecoration::fruito, nullptr},
    {2, &cupdecoration::sauce1o, nullptr},
    {3, &cupdecoration::sauce2o, "3rd wala"},
    {4, &cupdecoration::sprinkleo, nullptr},
}};

// One round of decorating: the praise sound and burst that greet a choice (and which of the two
// comes first), the bar buttons whose pulse the choice stops, the bar button it hands the pulse
// to and switches on (none after the sprinkles, which bring the Next button instead), the layer
// on each of the two cupcakes, the shared-state field and the table of choices.
struct Round {
  const char* sound;
  const char* burst;
  bool soundFirst;
  std::array<const char*, 2> doneButtons;  // the second may be nullptr
  const char* nextButton;
  std::array<const char*, 2> layers;
  int GameManager::*stored;
  std::span<const ToppingChoice> table;
};

const Round kSauceRound{
    .sound = "amazing",
    .burst = "yellow",
    .soundFirst = false,
    .doneButtons = {"btn2", "btn3"},
    .nextButton = "btn1",
    .layers = {"cone", "cone1"},
    .stored = &GameManager::saucel,
    .table = kCupSauces,
};
const Round kFruitRound{
    .sound = "hurrah",
    .burst = "red",
    .soundFirst = false,
    .doneButtons = {"btn1", nullptr},
    .nextButton = "btn4",
    .layers = {"fruitz", "fruitz1"},
    .stored = &GameManager::fruitl,
    .table = kCupFruits,
};
const Round kSprinkleRound{
    .sound = "rbest",
    .burst = "yellow",
    .soundFirst = true,
    .doneButtons = {"btn4", nullptr},
    .nextButton = nullptr,
    .layers = {"sprinklez", "sprinklez1"},
    .stored = &GameManager::sprinklel,
    .table = kCupSprinkles,
};

GameObject& panelOf(const cupdecoration& self, GameObject* cupdecoration::*field) {
  GameObject* panel = self.*field;
  if (!panel) throw MissingObject("cupdecoration has no bar panel set");
  return *panel;
}

// A choice of one round. The cheer, the pulse (or the Next button) and the opaque layers come
// with every choice; the stored number and the pictures change only for a choice the table has.
void choose(cupdecoration& self, const Round& round, int n) {
  Scene& scene = self.scene();
  if (round.soundFirst) {
    cheer(scene, round.sound, round.burst);
  } else {
    playEmitter(scene, round.burst);
    playSceneSound(scene, round.sound);
  }
  for (const char* button : round.doneButtons)
    if (button) pauseTweens(scene.require(button));
  if (round.nextButton) {
    pulse(scene.require(round.nextButton));
    setButtonsEnabled(scene, {round.nextButton}, true);
  } else {
    // The Next button is on its way before the last layers change.
    self.shownext();
  }
  for (const char* layer : round.layers) showSprite(scene, layer);
  const ToppingChoice* choice = findTopping(round.table, n);
  if (!choice) return;
  GameManager::Instance().*round.stored = choice->stored;
  for (const char* layer : round.layers)
    scene.require<Sprite>(layer).setSprite(std::string(choice->sprite));
}

}  // namespace

void cupdecoration::configure(Fields& f) {
  f.object("fruito", fruito);
  f.object("sauce1o", sauce1o);
  f.object("sauce2o", sauce2o);
  f.object("sprinkleo", sprinkleo);
}

bool cupdecoration::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("changebar", &cupdecoration::changebar),
       step("changesauce", &cupdecoration::changesauce),
       step("changefruite", &cupdecoration::changefruite),
       step("changesprinkle", &cupdecoration::changesprinkle),
       step("shownext", &cupdecoration::shownext), step("nextbtn", &cupdecoration::nextbtn)});
}

void cupdecoration::start() {
  // A long wait for the child shows the way to the next live thing.
  gameObject().add<IdleCue>();
  playEmitter(scene(), "purple");
  // A new visit decorates afresh: nothing is chosen until the child picks it here.
  GameManager& gm = GameManager::Instance();
  gm.fruitl = 0;
  gm.saucel = 0;
  gm.sprinklel = 0;
  // Either cream bar can come first.
  scene().require("btn2").add<ScaleBtnEffect>();
  scene().require("btn3").add<ScaleBtnEffect>();
}

void cupdecoration::update() {
  engine().service<App>().forceLandscapeLeft();
}

void cupdecoration::changebar(int n) {
  for (const Bar& b : kBars) panelOf(*this, b.panel).setActive(false);
  for (const Bar& b : kBars) {
    if (b.number != n) continue;
    if (b.logLine) engine().log().info(b.logLine);
    panelOf(*this, b.panel).setActive(true);
  }
}

void cupdecoration::changesauce(int n) {
  choose(*this, kSauceRound, n);
}

void cupdecoration::changefruite(int n) {
  choose(*this, kFruitRound, n);
}

void cupdecoration::changesprinkle(int n) {
  choose(*this, kSprinkleRound, n);
}

void cupdecoration::shownext() {
  playEmitter(scene(), "d1");
  playEmitter(scene(), "d2");
  pulse(bringInNext(scene(), Vec2{1.7f, 0.54f}));
}

void cupdecoration::nextbtn() {
  unlockLevel(engine().service<SettingsStore>(), kLevel3Key);
  engine().loadScene("selection");
}

void registerCupDecoration(ComponentRegistry& registry) {
  registry.add<cupdecoration>("cupdecoration");
}

}  // namespace bake
