// The donut decoration station played as a child would: the pulsing bar button opens its bar,
// a choice dresses both donuts and hands the pulse on, the fruit brings the Next button, and Next
// unlocks the cupcake level and returns to the level selection.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoration_checks.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/tween/tween.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

// The three rounds as the child sees them (the donut's choices play no praise sound).
using Kind = DecorationKind;

const Kind kSauce{"sauce",
                  "btn1",
                  "sauceo",
                  "sauce",
                  {"sauce1s", "sauce2s"},
                  nullptr,
                  "blue",
                  &GameManager::sauceld};
const Kind kSprinkles{"sprinkles",
                      "btn2",
                      "sprinklo",
                      "sprinkle",
                      {"sprinklez", "sprinklez1"},
                      nullptr,
                      "yellow",
                      &GameManager::sprinkleld};
const Kind kFruit{"fruit",
                  "btn3",
                  "fruito",
                  "fruite",
                  {"fruitz", "fruitz1"},
                  nullptr,
                  "red",
                  &GameManager::fruitld};

class DonutDecoration : public DecorationStation {
 protected:
  DonutDecoration() : DecorationStation("DonutDecoration", {"sauceo", "sprinklo", "fruito"}) {}
  void SetUp() override {
    // Whatever an earlier visit chose is forgotten when the scene starts.
    GameManager::Instance().sauceld = 3;
    GameManager::Instance().sprinkleld = 3;
    GameManager::Instance().fruitld = 3;
    ASSERT_TRUE(p.load("donutdecoration"));
  }
};

TEST_F(DonutDecoration, StartsWithPlainDonutsAndOnlyTheSauceButtonPulsing) {
  EXPECT_EQ(GameManager::Instance().sauceld, 0);
  EXPECT_EQ(GameManager::Instance().sprinkleld, 0);
  EXPECT_EQ(GameManager::Instance().fruitld, 0);
  EXPECT_TRUE(openBars().empty());
  for (const Kind* k : {&kSauce, &kSprinkles, &kFruit})
    for (const char* layer : k->layers) EXPECT_FLOAT_EQ(alphaOf(p, layer), 0.0f) << layer;
  EXPECT_TRUE(buttonEnabled(p, "btn1"));
  EXPECT_FALSE(buttonEnabled(p, "btn2"));
  EXPECT_FALSE(buttonEnabled(p, "btn3"));
  EXPECT_TRUE(pulsing("btn1"));
  EXPECT_FALSE(pulsing("btn2"));
  EXPECT_FALSE(pulsing("btn3"));
  // The Next button waits off screen.
  EXPECT_GT(where(p, "Next").x, 5.33f + 0.9f);
}

TEST_F(DonutDecoration, PlaysThroughFromSauceToNext) {
  // Sauce: the bar opens with its choices rocking, and no burst.
  auto mark = p.mark();
  ASSERT_TRUE(press("btn1"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauceo"}));
  EXPECT_TRUE(burstsSince(mark).empty());
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(rocking("sauce" + std::to_string(n))) << n;

  mark = p.mark();
  ASSERT_TRUE(pressChoice(kSauce, 2));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"blue"}));
  EXPECT_EQ(GameManager::Instance().sauceld, 2);
  for (const char* layer : kSauce.layers) {
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_EQ(spriteOf(layer), "Pink") << layer;
  }
  EXPECT_FALSE(pulsing("btn1"));  // its pulse stopped where it was
  EXPECT_TRUE(buttonEnabled(p, "btn2"));
  EXPECT_TRUE(pulsing("btn2"));
  EXPECT_FALSE(buttonEnabled(p, "btn3"));

  // Sprinkles.
  mark = p.mark();
  ASSERT_TRUE(press("btn2"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sprinklo"}));
  EXPECT_TRUE(burstsSince(mark).empty());
  EXPECT_TRUE(rocking("sprinkle3"));
  mark = p.mark();
  ASSERT_TRUE(pressChoice(kSprinkles, 1));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"yellow"}));
  EXPECT_EQ(GameManager::Instance().sprinkleld, 1);
  for (const char* layer : kSprinkles.layers) {
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_EQ(spriteOf(layer), "1") << layer;
  }
  EXPECT_FALSE(pulsing("btn2"));
  EXPECT_TRUE(buttonEnabled(p, "btn3"));
  EXPECT_TRUE(pulsing("btn3"));

  // Fruit: the bar opens with the green burst.
  mark = p.mark();
  ASSERT_TRUE(press("btn3"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"fruito"}));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"green"}));
  EXPECT_TRUE(rocking("fruite1"));
  mark = p.mark();
  ASSERT_TRUE(p.tap("fruite3"));
  ASSERT_TRUE(p.waitUntil([&] { return GameManager::Instance().fruitld != 0; }, 1.0));
  const double chosen = p.engine().time().game;
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"red", "d1", "d2"}));
  EXPECT_TRUE(soundSince(mark, "rbest"));
  EXPECT_EQ(GameManager::Instance().fruitld, 3);
  for (const char* layer : kFruit.layers) {
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_EQ(spriteOf(layer), "fruits (3)") << layer;
  }
  EXPECT_FALSE(pulsing("btn3"));
  expectNextFliesIn(chosen);
  EXPECT_TRUE(pulsing("Next"));

  // The choices stay for the shop; Next unlocks level 2 and returns to the level selection.
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level2_saves", 0), 0);
  mark = p.mark();
  ASSERT_TRUE(press("Next"));
  p.frame();
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level2_saves", 0), 1);
  EXPECT_EQ(p.engine().sceneName(), "selection");
  EXPECT_TRUE(p.hasLog("level2_saves ==1"));  // the selection now opens level 2
  EXPECT_EQ(GameManager::Instance().sauceld, 2);
  EXPECT_EQ(GameManager::Instance().sprinkleld, 1);
  EXPECT_EQ(GameManager::Instance().fruitld, 3);
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

TEST_F(DonutDecoration, SprinklesAndFruitWaitForTheirTurn) {
  // Tapping the later bar buttons first does nothing at all.
  ASSERT_TRUE(press("btn2"));
  ASSERT_TRUE(press("btn3"));
  EXPECT_TRUE(openBars().empty());
  EXPECT_EQ(p.count("particles"), 0);
  decorate(kSauce, 1);
  const auto mark = p.mark();
  ASSERT_TRUE(press("btn3"));  // still before its turn
  EXPECT_TRUE(burstsSince(mark).empty());
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauceo"}));
  EXPECT_EQ(GameManager::Instance().fruitld, 0);
  // The Next button is nowhere until a fruit is chosen.
  decorate(kSprinkles, 2);
  p.wait(2.0);
  EXPECT_GT(where(p, "Next").x, 5.33f + 0.9f);
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

TEST_F(DonutDecoration, EveryChoiceOfEveryKindDressesBothDonutsAndTheLastOneCounts) {
  struct Row {
    const Kind* kind;
    int n;
    int stored;
    const char* sprite;
  };
  const Row rows[] = {
      {&kSauce, 1, 1, "yelow"},      {&kSauce, 2, 2, "Pink"},       {&kSauce, 3, 3, "orange"},
      {&kSauce, 4, 4, "S"},          {&kSprinkles, 1, 1, "1"},      {&kSprinkles, 2, 2, "2"},
      {&kSprinkles, 3, 3, "3"},      {&kSprinkles, 4, 4, "6"},      {&kFruit, 1, 1, "fruits (1)"},
      {&kFruit, 2, 2, "fruits (2)"}, {&kFruit, 3, 3, "fruits (3)"}, {&kFruit, 4, 4, "fruits (4)"},
  };
  // Each bar is opened once, in the guided order, and its four choices tapped one after the
  // other: each overwrites the one before on both donuts and in the shared state.
  const Kind* open = nullptr;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.kind->label) + " " + std::to_string(r.n));
    if (open != r.kind) {
      ASSERT_TRUE(press(r.kind->barButton));
      open = r.kind;
    }
    ASSERT_TRUE(pressChoice(*r.kind, r.n));
    EXPECT_EQ(GameManager::Instance().*(r.kind->stored), r.stored);
    for (const char* layer : r.kind->layers) {
      EXPECT_EQ(spriteOf(layer), r.sprite) << layer;
      EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    }
  }
  // The earlier kinds kept their last choice.
  EXPECT_EQ(GameManager::Instance().sauceld, 4);
  EXPECT_EQ(GameManager::Instance().sprinkleld, 4);
  EXPECT_EQ(spriteOf("sauce2s"), "S");
  EXPECT_EQ(spriteOf("sprinklez1"), "6");
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

TEST_F(DonutDecoration, ReopeningAnEarlierBarChangesThatChoiceAndHandsThePulseOnAgain) {
  decorate(kSauce, 2);
  decorate(kSprinkles, 3);
  EXPECT_FALSE(pulsing("btn2"));
  EXPECT_EQ(runningPulses("btn2"), 0);
  // Back to the sauces: the bar opens again with its choices rocking and pressable.
  ASSERT_TRUE(press("btn1"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauceo"}));
  EXPECT_TRUE(rocking("sauce4"));
  const auto mark = p.mark();
  ASSERT_TRUE(pressChoice(kSauce, 4));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"blue"}));
  EXPECT_EQ(GameManager::Instance().sauceld, 4);
  EXPECT_EQ(spriteOf("sauce1s"), "S");
  EXPECT_EQ(spriteOf("sauce2s"), "S");
  EXPECT_EQ(GameManager::Instance().sprinkleld, 3);
  EXPECT_EQ(spriteOf("sprinklez"), "3");
  // Every sauce choice points to the sprinkles again.
  p.frame();
  EXPECT_EQ(runningPulses("btn2"), 1);
  EXPECT_TRUE(buttonEnabled(p, "btn2"));
  EXPECT_TRUE(buttonEnabled(p, "btn3"));
}

// Mashed bar buttons and choices: a choice taken again is still a choice, but the choices rock
// once (never wider), and the button a round hands on, and Next, pulse with one pulse each.
TEST_F(DonutDecoration, MashedBarsAndChoicesRockAndPulseOnceEach) {
  mash("btn1");
  for (int n = 1; n <= 4; ++n) {
    const std::string choice = "sauce" + std::to_string(n);
    EXPECT_EQ(p.object(choice)->getAll<ButtonEffect>().size(), 1u) << choice;
    const auto [low, high] = rockRange(choice);
    EXPECT_GE(low, -5.01f) << choice;
    EXPECT_LE(high, 5.01f) << choice;
  }
  struct Mash {
    const char* choice;
    const char* pulses;  // what the choice hands the pulse to
    const char* nextBar;
  };
  const Mash mashes[] = {
      {"sauce2", "btn2", "btn2"}, {"sprinkle1", "btn3", "btn3"}, {"fruite3", "Next", nullptr}};
  for (const Mash& m : mashes) {
    SCOPED_TRACE(m.choice);
    const auto mark = p.mark();
    mash(m.choice);
    EXPECT_GE(burstsSince(mark).size(), 2u) << "a choice taken again is a choice again";
    EXPECT_EQ(runningPulses(m.pulses), 1);
    if (m.nextBar) {
      ASSERT_TRUE(press(m.nextBar));
    }
  }
  p.wait(1.5);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  EXPECT_EQ(p.object("Next")->getAll<ScaleBtnEffect>().size(), 1u);
  expectNoErrors();
}

TEST_F(DonutDecoration, EveryFruitChoiceBringsNextAgainWithItsCheer) {
  decorate(kSauce, 1);
  decorate(kSprinkles, 1);
  decorate(kFruit, 1);
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "Next", 1.7f, 0.54f, 1e-3f); }, 2.0));
  const auto mark = p.mark();
  ASSERT_TRUE(pressChoice(kFruit, 4));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"red", "d1", "d2"}));
  EXPECT_TRUE(soundSince(mark, "rbest"));
  EXPECT_EQ(GameManager::Instance().fruitld, 4);
  EXPECT_EQ(spriteOf("fruitz1"), "fruits (4)");
  p.wait(2.0);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
}

TEST_F(DonutDecoration, ChoicesOutsideTheBarsKeepTheLastRealChoiceButStillCheer) {
  // No button sends these numbers; the steps still play the burst and make the layers opaque,
  // and keep the stored number and the picture of the last real choice.
  decorate(kSauce, 2);
  decorate(kSprinkles, 3);
  decorate(kFruit, 1);
  struct Case {
    const Kind* kind;
    const char* step;
    int n;
    int stored;
    const char* sprite;
  };
  const Case cases[] = {
      {&kSauce, "changesauce", 0, 2, "Pink"},        {&kSauce, "changesauce", 5, 2, "Pink"},
      {&kSprinkles, "changesprinkle", -1, 3, "3"},   {&kSprinkles, "changesprinkle", 6, 3, "3"},
      {&kFruit, "changefruite", 0, 1, "fruits (1)"}, {&kFruit, "changefruite", 5, 1, "fruits (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.n));
    const auto mark = p.mark();
    send(c.step, c.n);
    std::vector<std::string> bursts{c.kind->burst};
    if (c.kind == &kFruit) bursts.insert(bursts.end(), {"d1", "d2"});
    EXPECT_EQ(burstsSince(mark), bursts);
    EXPECT_EQ(soundSince(mark, "rbest"), c.kind == &kFruit);
    EXPECT_EQ(GameManager::Instance().*(c.kind->stored), c.stored);
    for (const char* layer : c.kind->layers) {
      EXPECT_EQ(spriteOf(layer), c.sprite) << layer;
      EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    }
  }
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

TEST_F(DonutDecoration, ChoicesOutsideTheBarsStillShowTheLayersAndGuideOnward) {
  struct Case {
    const Kind* kind;
    const char* step;
    int n;
    const char* pulsesAfter;  // the button the child is pointed to next
  };
  const Case cases[] = {
      {&kSauce, "changesauce", 9, "btn2"},
      {&kSprinkles, "changesprinkle", 0, "btn3"},
      {&kFruit, "changefruite", -2, "Next"},
  };
  p.wait(0.5);  // the sauce button's pulse is under way
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.n));
    const auto mark = p.mark();
    send(c.step, c.n);
    EXPECT_EQ(burstsSince(mark).front(), c.kind->burst);
    EXPECT_EQ(GameManager::Instance().*(c.kind->stored), 0);
    // The layers show the scene's own pictures: a donut is never left half dressed.
    for (const char* layer : c.kind->layers) EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_FALSE(pulsing(c.kind->barButton));
    EXPECT_TRUE(pulsing(c.pulsesAfter));
  }
  EXPECT_TRUE(buttonEnabled(p, "btn2"));
  EXPECT_TRUE(buttonEnabled(p, "btn3"));
  EXPECT_TRUE(soundSince(0, "rbest"));
  p.wait(2.0);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

TEST_F(DonutDecoration, EachBarShowsAloneAndOnlyTheFruitBarBursts) {
  decorate(kSauce, 1);
  decorate(kSprinkles, 1);
  struct Case {
    int n;
    std::vector<std::string> open;
    std::vector<std::string> bursts;
  };
  const Case cases[] = {
      {2, {"sauceo"}, {}},        {1, {"fruito"}, {"green"}},
      {3, {"sprinklo"}, {}},      {0, {}, {}},
      {2, {"sauceo"}, {}},        {4, {}, {}},
      {1, {"fruito"}, {"green"}}, {-3, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("changebar " + std::to_string(c.n));
    const auto mark = p.mark();
    send("changebar", c.n);
    EXPECT_EQ(openBars(), c.open);
    EXPECT_EQ(burstsSince(mark), c.bursts);
  }
}

TEST_F(DonutDecoration, NextLeavesAnUnlockedLevelTwoAsItIs) {
  p.engine().service<SettingsStore>().setInt("level2_saves", 1);
  decorate(kSauce, 3);
  decorate(kSprinkles, 2);
  decorate(kFruit, 2);
  p.wait(2.0);
  const auto mark = p.mark();
  ASSERT_TRUE(press("Next"));
  p.frame();
  for (const auto& e : p.since(mark))
    EXPECT_FALSE(e["event"] == "setting" && e["key"] == "level2_saves") << e.dump();
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level2_saves", 0), 1);
  EXPECT_EQ(p.engine().sceneName(), "selection");
}

}  // namespace
}  // namespace bake
