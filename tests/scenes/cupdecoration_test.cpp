// The cupcake decoration station played as a child would: either pulsing cream button opens its
// bar, a cream dresses both cupcakes and hands the pulse to the fruit, the fruit hands it to the
// sprinkles, the sprinkles bring the Next button, and Next unlocks the shop level and returns to
// the level selection.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "decoration_checks.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/tween/tween.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

// The kinds of choice as the child sees them. The creams come on two bars.
using Kind = DecorationKind;

const Kind kSwirls{"swirl creams",    "btn2",    "sauce1o", "cream",
                   {"cone", "cone1"}, "amazing", "yellow",  &GameManager::saucel};
const Kind kSoftServes{"soft-serve creams", "btn3",    "sauce2o", "cream",
                       {"cone", "cone1"},   "amazing", "yellow",  &GameManager::saucel};
const Kind kFruit{"fruit",
                  "btn1",
                  "fruito",
                  "fruit",
                  {"fruitz", "fruitz1"},
                  "hurrah",
                  "red",
                  &GameManager::fruitl};
const Kind kSprinkles{"sprinkles",
                      "btn4",
                      "sprinkleo",
                      "sprinkle",
                      {"sprinklez", "sprinklez1"},
                      "rbest",
                      "yellow",
                      &GameManager::sprinklel};

const char* const kLayers[] = {"cone", "cone1", "fruitz", "fruitz1", "sprinklez", "sprinklez1"};

class CupDecoration : public DecorationStation {
 protected:
  CupDecoration()
      : DecorationStation("CupDecoration", {"fruito", "sauce1o", "sauce2o", "sprinkleo"}) {}
  void SetUp() override {
    // Whatever an earlier visit chose is forgotten when the scene starts.
    GameManager::Instance().saucel = 6;
    GameManager::Instance().fruitl = 3;
    GameManager::Instance().sprinklel = 2;
    ASSERT_TRUE(p.load("cupdecoration"));
  }

  void decorateAll() {
    decorate(kSwirls, 2);
    decorate(kFruit, 3);
    decorate(kSprinkles, 1);
  }

  bool nextOffScreen() { return where(p, "Next").x > 5.33f + 0.9f; }
};

TEST_F(CupDecoration, StartsWithPlainCupcakesAConfettiGreetingAndBothCreamButtonsPulsing) {
  EXPECT_EQ(GameManager::Instance().saucel, 0);
  EXPECT_EQ(GameManager::Instance().fruitl, 0);
  EXPECT_EQ(GameManager::Instance().sprinklel, 0);
  EXPECT_EQ(burstsSince(0), (std::vector<std::string>{"purple"}));
  EXPECT_TRUE(clipsSince(0).empty());
  EXPECT_TRUE(openBars().empty());
  for (const char* layer : kLayers) EXPECT_FLOAT_EQ(alphaOf(p, layer), 0.0f) << layer;
  // Either cream comes first; the fruit and the sprinkles wait.
  EXPECT_TRUE(buttonEnabled(p, "btn2"));
  EXPECT_TRUE(buttonEnabled(p, "btn3"));
  EXPECT_FALSE(buttonEnabled(p, "btn1"));
  EXPECT_FALSE(buttonEnabled(p, "btn4"));
  EXPECT_TRUE(pulsing("btn2"));
  EXPECT_TRUE(pulsing("btn3"));
  EXPECT_FALSE(pulsing("btn1"));
  EXPECT_FALSE(pulsing("btn4"));
  EXPECT_TRUE(nextOffScreen());
  expectNoErrors();
}

TEST_F(CupDecoration, PlaysThroughFromCreamToNext) {
  // Cream: the first cream bar opens alone, with no burst or sound of its own.
  auto mark = p.mark();
  ASSERT_TRUE(press("btn2"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauce1o"}));
  EXPECT_TRUE(burstsSince(mark).empty());
  EXPECT_EQ(logsSince(mark, "3rd wala"), 0);

  mark = p.mark();
  ASSERT_TRUE(pressChoice(kSwirls, 2));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"yellow"}));
  EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{"click", "amazing"}));
  EXPECT_EQ(GameManager::Instance().saucel, 2);
  for (const char* layer : kSwirls.layers) {
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_EQ(spriteOf(layer), "pink") << layer;
  }
  // Both cream pulses stop where they are; the fruit button comes on and pulses.
  EXPECT_FALSE(pulsing("btn2"));
  EXPECT_FALSE(pulsing("btn3"));
  EXPECT_TRUE(buttonEnabled(p, "btn1"));
  EXPECT_TRUE(pulsing("btn1"));
  EXPECT_FALSE(buttonEnabled(p, "btn4"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauce1o"}));  // the bar stays up

  // Fruit.
  mark = p.mark();
  ASSERT_TRUE(press("btn1"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"fruito"}));
  EXPECT_TRUE(burstsSince(mark).empty());
  mark = p.mark();
  ASSERT_TRUE(pressChoice(kFruit, 3));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"red"}));
  EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{"click", "hurrah"}));
  EXPECT_EQ(GameManager::Instance().fruitl, 3);
  for (const char* layer : kFruit.layers) {
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_EQ(spriteOf(layer), "fruits (3)") << layer;
  }
  EXPECT_FALSE(pulsing("btn1"));
  EXPECT_TRUE(buttonEnabled(p, "btn4"));
  EXPECT_TRUE(pulsing("btn4"));
  EXPECT_TRUE(nextOffScreen());

  // Sprinkles: the third pattern wears the picture "sprinkle (5)", and Next comes.
  mark = p.mark();
  ASSERT_TRUE(press("btn4"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sprinkleo"}));
  EXPECT_TRUE(burstsSince(mark).empty());
  mark = p.mark();
  ASSERT_TRUE(p.tap("sprinkle3"));
  ASSERT_TRUE(p.waitUntil([&] { return GameManager::Instance().sprinklel != 0; }, 1.0));
  const double chosen = p.engine().time().game;
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"yellow", "d1", "d2"}));
  EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{"click", "rbest"}));
  EXPECT_EQ(GameManager::Instance().sprinklel, 3);
  for (const char* layer : kSprinkles.layers) {
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_EQ(spriteOf(layer), "sprinkle (5)") << layer;
  }
  EXPECT_FALSE(pulsing("btn4"));
  expectNextFliesIn(chosen);
  EXPECT_FLOAT_EQ(where(p, "Next").z, -1.0f);
  EXPECT_TRUE(pulsing("Next"));

  // Every cupcake wears every choice; Next unlocks the shop and returns to the level selection.
  EXPECT_EQ(spriteOf("cone1"), "pink");
  EXPECT_EQ(spriteOf("fruitz"), "fruits (3)");
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level3_saves", 0), 0);
  mark = p.mark();
  ASSERT_TRUE(press("Next"));
  p.frame();
  std::vector<int> written;
  for (const auto& e : p.since(mark))
    if (e["event"] == "setting" && e["key"] == "level3_saves") written.push_back(e["value"]);
  EXPECT_EQ(written, (std::vector<int>{1}));
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level3_saves", 0), 1);
  EXPECT_EQ(p.engine().sceneName(), "selection");
  EXPECT_TRUE(p.hasLog("level3_saves ==1"));  // the selection now opens level 3
  EXPECT_EQ(GameManager::Instance().saucel, 2);
  EXPECT_EQ(GameManager::Instance().fruitl, 3);
  EXPECT_EQ(GameManager::Instance().sprinklel, 3);
  expectNoErrors();
}

TEST_F(CupDecoration, TheSecondCreamBarServesAsWellAsTheFirst) {
  decorate(kSoftServes, 6);
  EXPECT_EQ(GameManager::Instance().saucel, 6);
  EXPECT_EQ(spriteOf("cone"), "pink 1");
  EXPECT_EQ(spriteOf("cone1"), "pink 1");
  EXPECT_FALSE(pulsing("btn2"));
  EXPECT_FALSE(pulsing("btn3"));
  EXPECT_TRUE(pulsing("btn1"));
  EXPECT_TRUE(buttonEnabled(p, "btn1"));
  expectNoErrors();
}

TEST_F(CupDecoration, FruitAndSprinklesWaitForTheirTurn) {
  // Tapping the later bar buttons first does nothing at all.
  auto mark = p.mark();
  ASSERT_TRUE(press("btn1"));
  ASSERT_TRUE(press("btn4"));
  EXPECT_TRUE(openBars().empty());
  EXPECT_TRUE(burstsSince(mark).empty());
  EXPECT_TRUE(clipsSince(mark).empty());  // not even the button's click
  decorate(kSwirls, 1);
  // The sprinkles still wait for a fruit.
  mark = p.mark();
  ASSERT_TRUE(press("btn4"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauce1o"}));
  EXPECT_TRUE(burstsSince(mark).empty());
  EXPECT_EQ(GameManager::Instance().sprinklel, 0);
  // The Next button is nowhere until sprinkles are chosen.
  decorate(kFruit, 2);
  p.wait(2.0);
  EXPECT_TRUE(nextOffScreen());
  for (const char* layer : kSprinkles.layers) EXPECT_FLOAT_EQ(alphaOf(p, layer), 0.0f) << layer;
  expectNoErrors();
}

TEST_F(CupDecoration, EveryChoiceDressesBothCupcakesWithItsPictureAndTheLastOneCounts) {
  struct Row {
    const Kind* kind;
    int n;
    int stored;
    const char* sprite;
  };
  const Row rows[] = {
      {&kSwirls, 1, 1, "green"},           {&kSwirls, 2, 2, "pink"},
      {&kSwirls, 3, 3, "purple"},          {&kSwirls, 4, 4, "yellow"},
      {&kSoftServes, 5, 5, "green 1"},     {&kSoftServes, 6, 6, "pink 1"},
      {&kSoftServes, 7, 7, "purple 1"},    {&kFruit, 1, 1, "fruits (1)"},
      {&kFruit, 2, 2, "fruits (2)"},       {&kFruit, 3, 3, "fruits (3)"},
      {&kFruit, 4, 4, "fruits (4)"},       {&kSprinkles, 1, 1, "sprinkle (1)"},
      {&kSprinkles, 2, 2, "sprinkle (2)"}, {&kSprinkles, 3, 3, "sprinkle (5)"},
      {&kSprinkles, 4, 4, "sprinkle (4)"},
  };
  // Each bar is opened once, in the guided order, and its choices tapped one after the other:
  // each overwrites the one before on both cupcakes and in the shared state.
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
  EXPECT_EQ(GameManager::Instance().saucel, 7);
  EXPECT_EQ(GameManager::Instance().fruitl, 4);
  EXPECT_EQ(spriteOf("cone"), "purple 1");
  EXPECT_EQ(spriteOf("fruitz1"), "fruits (4)");
  expectNoErrors();
}

TEST_F(CupDecoration, ReopeningAnEarlierBarChangesThatChoiceAndHandsThePulseOnAgain) {
  decorateAll();
  p.wait(2.0);
  EXPECT_EQ(runningPulses("btn1"), 0);
  // Back to the creams, on the other bar this time.
  const auto mark = p.mark();
  ASSERT_TRUE(press("btn3"));
  EXPECT_EQ(openBars(), (std::vector<std::string>{"sauce2o"}));
  ASSERT_TRUE(pressChoice(kSoftServes, 7));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"yellow"}));
  EXPECT_EQ(GameManager::Instance().saucel, 7);
  EXPECT_EQ(spriteOf("cone"), "purple 1");
  EXPECT_EQ(spriteOf("cone1"), "purple 1");
  // The other choices stay, and every cream points to the fruit again.
  EXPECT_EQ(GameManager::Instance().fruitl, 3);
  EXPECT_EQ(spriteOf("sprinklez1"), "sprinkle (1)");
  p.frame();
  EXPECT_EQ(runningPulses("btn1"), 1);
  for (const char* b : {"btn1", "btn2", "btn3", "btn4"}) EXPECT_TRUE(buttonEnabled(p, b)) << b;
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  expectNoErrors();
}

// Mashed bar buttons and choices: a choice taken again is still a choice, but the button a
// round hands on, and Next, pulse with one pulse each.
TEST_F(CupDecoration, MashedBarsAndChoicesPulseOnceEach) {
  struct Mash {
    const char* bar;
    const char* choice;
    const char* pulses;  // what the choice hands the pulse to
  };
  const Mash mashes[] = {
      {"btn2", "cream1", "btn1"}, {"btn1", "fruit2", "btn4"}, {"btn4", "sprinkle1", "Next"}};
  for (const Mash& m : mashes) {
    SCOPED_TRACE(m.choice);
    mash(m.bar);
    const auto mark = p.mark();
    mash(m.choice);
    EXPECT_GE(burstsSince(mark).size(), 2u) << "a choice taken again is a choice again";
    EXPECT_EQ(runningPulses(m.pulses), 1);
  }
  p.wait(1.5);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  EXPECT_EQ(p.object("Next")->getAll<ScaleBtnEffect>().size(), 1u);
  expectNoErrors();
}

TEST_F(CupDecoration, EverySprinkleChoiceBringsNextAgainWithItsCheer) {
  decorateAll();
  p.wait(2.0);
  ASSERT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  const auto mark = p.mark();
  ASSERT_TRUE(pressChoice(kSprinkles, 4));
  EXPECT_EQ(burstsSince(mark), (std::vector<std::string>{"yellow", "d1", "d2"}));
  EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{"click", "rbest"}));
  EXPECT_EQ(GameManager::Instance().sprinklel, 4);
  EXPECT_EQ(spriteOf("sprinklez"), "sprinkle (4)");
  p.wait(2.0);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
}

TEST_F(CupDecoration, EachBarShowsAloneAndOnlyTheSecondCreamBarLogsEachTime) {
  decorate(kSwirls, 1);
  decorate(kFruit, 1);
  struct Case {
    int n;
    std::vector<std::string> open;
    int logged;  // "3rd wala" lines
  };
  const Case cases[] = {
      {3, {"sauce2o"}, 1},   {1, {"fruito"}, 0}, {3, {"sauce2o"}, 1}, {2, {"sauce1o"}, 0},
      {4, {"sprinkleo"}, 0}, {0, {}, 0},         {3, {"sauce2o"}, 1}, {5, {}, 0},
      {-3, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("changebar " + std::to_string(c.n));
    const auto mark = p.mark();
    send("changebar", c.n);
    EXPECT_EQ(openBars(), c.open);
    EXPECT_TRUE(burstsSince(mark).empty());
    EXPECT_TRUE(clipsSince(mark).empty());
    EXPECT_EQ(logsSince(mark, "3rd wala"), c.logged);
  }
  // A hidden bar's choices take no taps: where a cream sat, a tap now finds nothing.
  const Vec3 seat = where(p, "cream1");
  auto mark = p.mark();
  ASSERT_TRUE(p.tap(seat.x, seat.y));
  p.wait(0.25);
  EXPECT_TRUE(clipsSince(mark).empty());
  EXPECT_TRUE(burstsSince(mark).empty());
  EXPECT_EQ(GameManager::Instance().saucel, 1);
  // The child's own taps on the second cream button log it too.
  mark = p.mark();
  ASSERT_TRUE(press("btn3"));
  ASSERT_TRUE(press("btn2"));
  ASSERT_TRUE(press("btn3"));
  EXPECT_EQ(logsSince(mark, "3rd wala"), 2);
  expectNoErrors();
}

TEST_F(CupDecoration, ChoicesOutsideTheTablesKeepTheLastRealChoiceButStillCheer) {
  // No button sends these numbers; the steps still cheer and make the layers opaque, and keep
  // the stored number and the picture of the last real choice.
  decorateAll();
  struct Case {
    const Kind* kind;
    const char* step;
    int n;
    int stored;
    const char* sprite;
  };
  const Case cases[] = {
      {&kSwirls, "changesauce", 0, 2, "pink"},
      {&kSwirls, "changesauce", 8, 2, "pink"},
      {&kFruit, "changefruite", 0, 3, "fruits (3)"},
      {&kFruit, "changefruite", 5, 3, "fruits (3)"},
      {&kSprinkles, "changesprinkle", -1, 1, "sprinkle (1)"},
      {&kSprinkles, "changesprinkle", 5, 1, "sprinkle (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.n));
    const auto mark = p.mark();
    send(c.step, c.n);
    std::vector<std::string> bursts{c.kind->burst};
    if (c.kind == &kSprinkles) bursts.insert(bursts.end(), {"d1", "d2"});
    EXPECT_EQ(burstsSince(mark), bursts);
    EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{c.kind->sound}));
    EXPECT_EQ(GameManager::Instance().*(c.kind->stored), c.stored);
    for (const char* layer : c.kind->layers) {
      EXPECT_EQ(spriteOf(layer), c.sprite) << layer;
      EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    }
  }
  expectNoErrors();
}

TEST_F(CupDecoration, ChoicesOutsideTheTablesStillShowTheLayersAndGuideOnward) {
  struct Case {
    const Kind* kind;
    const char* step;
    int n;
    const char* pulsesAfter;  // the button the child is pointed to next
  };
  const Case cases[] = {
      {&kSwirls, "changesauce", 9, "btn1"},
      {&kFruit, "changefruite", 0, "btn4"},
      {&kSprinkles, "changesprinkle", 7, "Next"},
  };
  p.wait(0.5);  // the cream buttons' pulse is under way
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.n));
    const auto mark = p.mark();
    send(c.step, c.n);
    EXPECT_EQ(burstsSince(mark).front(), c.kind->burst);
    EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{c.kind->sound}));
    EXPECT_EQ(GameManager::Instance().*(c.kind->stored), 0);
    // The layers show the scene's own pictures: a cupcake is never left half dressed.
    for (const char* layer : c.kind->layers) EXPECT_FLOAT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_FALSE(pulsing(c.kind->barButton));
    EXPECT_TRUE(pulsing(c.pulsesAfter));
  }
  EXPECT_FALSE(pulsing("btn3"));
  EXPECT_TRUE(buttonEnabled(p, "btn1"));
  EXPECT_TRUE(buttonEnabled(p, "btn4"));
  p.wait(2.0);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  expectNoErrors();
}

TEST_F(CupDecoration, NextLeavesAnUnlockedShopLevelAsItIs) {
  p.engine().service<SettingsStore>().setInt("level3_saves", 1);
  decorateAll();
  p.wait(2.0);
  const auto mark = p.mark();
  ASSERT_TRUE(press("Next"));
  p.frame();
  for (const auto& e : p.since(mark))
    EXPECT_FALSE(e["event"] == "setting" && e["key"] == "level3_saves") << e.dump();
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level3_saves", 0), 1);
  EXPECT_EQ(p.engine().sceneName(), "selection");
  expectNoErrors();
}

// The scene without the sprinkle layer of the second cupcake: the sprinkle choice fails when it
// reaches that layer, and what it did before stays done. So the Next button flies in before the
// sprinkle layers change, and the child can still leave.
TEST(CupDecorationWithoutALayer, TheSprinkleChoiceBringsNextBeforeTheLayersChange) {
  std::ifstream in(EngineConfig{}.assetFolder / "scenes" / "cupdecoration.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& o : scene["objects"]) {
    if (o["name"] != "cupcake2") continue;
    auto& kids = o["children"];
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [](const nlohmann::json& k) { return k["name"] == "sprinklez1"; }),
               kids.end());
  }
  TestPlayer p;
  ASSERT_TRUE(p.loadText(scene.dump(), "cupdecoration"));
  for (const char* step : {"changesauce", "changefruite", "changesprinkle"})
    ASSERT_TRUE(p.engine().send(*p.find("CupDecoration"), step, 1));
  EXPECT_TRUE(p.hasError("sprinklez1")) << ::testing::PrintToString(p.logs(LogLevel::Error));
  // The first cupcake's sprinkles turned opaque; their picture was never reached.
  EXPECT_FLOAT_EQ(alphaOf(p, "sprinklez"), 1.0f);
  EXPECT_EQ(GameManager::Instance().sprinklel, 0);
  p.wait(2.0);
  EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  ASSERT_TRUE(p.tap("Next"));
  p.wait(0.25);
  EXPECT_EQ(p.engine().sceneName(), "selection");
}

}  // namespace
}  // namespace bake
