// The level selection: locks from saved progress, the pulses, the banner, choosing a level and
// the back key.
#include <gtest/gtest.h>

#include "platform/services/settings_store.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

// Opens "selection" with the given saved progress (0 = key never written). Unless told
// otherwise, an open level has been shown open before, so its padlock is gone at once.
void open(TestPlayer& p, int level2, int level3, bool shownBefore = true) {
  auto& store = p.engine().service<SettingsStore>();
  if (level2) store.setInt("level2_saves", level2);
  if (level3) store.setInt("level3_saves", level3);
  if (shownBefore && level2 == 1) store.setInt("level2_shown", 1);
  if (shownBefore && level3 == 1) store.setInt("level3_shown", 1);
  ASSERT_TRUE(p.load("selection"));
  p.frame();
}

// Compares the x scale at two moments 0.3 game seconds apart, with no tolerance, so the smallest
// change counts as a pulse. Each call moves the game on by that time, and a scale that came back
// to exactly its first value would read as still.
bool pulsing(TestPlayer& p, const std::string& name) {
  const float s0 = p.object(name)->localScale().x;
  p.wait(0.3);
  return p.object(name)->localScale().x != s0;
}

// Call names in trace order from the whole run, so the last entry is the newest ad call.
std::vector<std::string> adCalls(TestPlayer& p) {
  std::vector<std::string> out;
  for (const auto& e : p.events("ad")) out.push_back(e["call"]);
  return out;
}

TEST(Selection, FreshInstallationLocksLevelsTwoAndThree) {
  TestPlayer p;
  open(p, 0, 0);
  EXPECT_TRUE(p.hasLog("level2_saves ==0"));
  EXPECT_TRUE(p.hasLog("level3_saves ==0"));
  // Comparing the whole list also rules out a second banner or any other ad call while the scene
  // opens.
  EXPECT_EQ(adCalls(p), (std::vector<std::string>{"banner"}));
  EXPECT_EQ(p.events("ad")[0]["placement"], 0);
  EXPECT_FLOAT_EQ(alphaOf(p, "l2d"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "l3d"), 1.0f);
  EXPECT_FALSE(buttonEnabled(p, "l2"));
  EXPECT_FALSE(buttonEnabled(p, "l3"));
  EXPECT_TRUE(pulsing(p, "l1"));
  EXPECT_FALSE(pulsing(p, "l2"));
  EXPECT_FALSE(pulsing(p, "l3"));
  // The tap itself must succeed even on a locked button; that it had no effect shows in the
  // missing log lines and the unchanged scene.
  ASSERT_TRUE(p.tap("l2"));
  ASSERT_TRUE(p.tap("l3"));
  p.wait(0.5);
  EXPECT_FALSE(p.hasLog("lv2"));
  EXPECT_FALSE(p.hasLog("lv3"));
  EXPECT_EQ(p.engine().sceneName(), "selection");
}

// A tap on a locked level shakes its padlock with the refusal sound, and the padlock comes back
// to its place; the level does not open.
TEST(Selection, ATapOnALockedLevelShakesItsPadlock) {
  for (const char* button : {"l2", "l3"}) {
    SCOPED_TRACE(button);
    TestPlayer p;
    open(p, 0, 0);
    const std::string lock = std::string(button) + "d";
    const Vec3 rest = where(p, lock);
    const auto mark = p.mark();
    ASSERT_TRUE(p.tap(button));
    float widest = 0.0f;
    for (int i = 0; i < 20; ++i) {
      p.frame();
      widest = std::max(widest, std::abs(where(p, lock).x - rest.x));
    }
    EXPECT_GT(widest, 0.03f);
    p.wait(0.5);
    EXPECT_TRUE(at(p, lock, rest.x, rest.y, 1e-4f));
    bool refused = false;
    for (std::size_t i = mark; i < p.trace().size(); ++i) {
      const auto& e = p.trace()[i];
      refused = refused || (e["event"] == "sound" && e["source"] == lock && e["clip"] == "chun");
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(p.engine().sceneName(), "selection");
    EXPECT_FALSE(p.hasLog(std::string("lv") + button[1]));
  }
}

// The first visit after a level opened: its padlock stays a moment, opens with a burst and goes,
// and the settings remember it; the next launch shows the level open at once, without a burst.
TEST(Selection, ANewlyOpenLevelsPadlockOpensWithABurstOnce) {
  TestPlayer p;
  open(p, 1, 0, /*shownBefore=*/false);
  EXPECT_FLOAT_EQ(alphaOf(p, "l2d"), 1.0f);
  EXPECT_TRUE(buttonEnabled(p, "l2"));
  const auto mark = p.mark();
  p.wait(1.0);
  EXPECT_EQ(p.object("l2d")->require<Sprite>().sprite, "lock_open");
  EXPECT_TRUE(burstSince(p, mark, "l2d_burst"));
  EXPECT_TRUE(soundedSince(p, mark, "popup"));
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level2_shown"), 1);
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level3_shown"), 0);
  p.wait(1.0);
  EXPECT_FLOAT_EQ(alphaOf(p, "l2d"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "l3d"), 1.0f);

  p.restart();
  ASSERT_TRUE(p.load("selection"));
  const auto again = p.mark();
  EXPECT_FLOAT_EQ(alphaOf(p, "l2d"), 0.0f);
  p.wait(2.0);
  EXPECT_FALSE(burstSince(p, again, "l2d_burst"));
  EXPECT_TRUE(buttonEnabled(p, "l2"));
}

TEST(Selection, EachKeyIsJudgedOnItsOwn) {
  struct Case {
    int level2, level3;
  };
  // The pair 0, 0 is covered by the test above. With 1, 0 the l2d padlock has alpha 0 and l2 is
  // enabled and pulsing, while l3d stays at 1 and l3 stays off and still.
  for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE(::testing::Message()
                 << "level2_saves=" << c.level2 << " level3_saves=" << c.level3);
    TestPlayer p;
    open(p, c.level2, c.level3);
    EXPECT_TRUE(p.hasLog(c.level2 ? "level2_saves ==1" : "level2_saves ==0"));
    EXPECT_TRUE(p.hasLog(c.level3 ? "level3_saves ==1" : "level3_saves ==0"));
    EXPECT_FLOAT_EQ(alphaOf(p, "l2d"), c.level2 ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, "l3d"), c.level3 ? 0.0f : 1.0f);
    EXPECT_EQ(buttonEnabled(p, "l2"), c.level2 == 1);
    EXPECT_EQ(buttonEnabled(p, "l3"), c.level3 == 1);
    EXPECT_EQ(pulsing(p, "l2"), c.level2 == 1);
    EXPECT_EQ(pulsing(p, "l3"), c.level3 == 1);
  }
}

// Only 1 opens a level: any other saved value keeps the padlock on and the button dead, so what
// the child sees and what a tap does agree.
TEST(Selection, ASavedValueOtherThanZeroOrOneKeepsTheLevelLocked) {
  // None of these is 0, so open() writes each one to both keys, and the log must show the raw
  // number, such as "level2_saves ==-1".
  for (const int value : {2, -1, 7}) {
    SCOPED_TRACE(value);
    TestPlayer p;
    open(p, value, value);
    for (const char* key : {"level2_saves", "level3_saves"}) {
      EXPECT_TRUE(p.hasLog(std::string(key) + " ==" + std::to_string(value))) << key;
      EXPECT_FALSE(p.hasLog(std::string(key) + " ==0")) << key;
      EXPECT_FALSE(p.hasLog(std::string(key) + " ==1")) << key;
    }
    for (const char* lock : {"l2d", "l3d"}) EXPECT_FLOAT_EQ(alphaOf(p, lock), 1.0f) << lock;
    for (const char* button : {"l2", "l3"}) {
      EXPECT_FALSE(buttonEnabled(p, button)) << button;
      EXPECT_FALSE(pulsing(p, button)) << button;
    }
    ASSERT_TRUE(p.tap("l2"));
    p.wait(0.5);
    ASSERT_TRUE(p.tap("l3"));
    p.wait(0.5);
    EXPECT_FALSE(p.hasLog("lv2"));
    EXPECT_FALSE(p.hasLog("lv3"));
    EXPECT_EQ(adCalls(p), (std::vector<std::string>{"banner"}));
    EXPECT_EQ(p.engine().sceneName(), "selection");
    // Level 1 still plays.
    ASSERT_TRUE(p.tap("l1"));
    p.wait(0.5);
    EXPECT_TRUE(p.hasLog("lv1"));
  }
}

TEST(Selection, ChoosingALevelHidesTheBannerSetsLvAndAsksForItsFirstScene) {
  struct Case {
    const char* button;
    int level;
    const char* scene;
    // Buttons that must be off after the choice. Choosing level 2 checks l2 and l1 but says
    // nothing about l3.
    std::vector<const char*> disabled;
  };
  const Case cases[] = {{"l1", 1, "donutmixing", {"l1"}},
                        {"l2", 2, "cupmixing", {"l2", "l1"}},
                        {"l3", 3, "cashcounter", {"l3", "l2", "l1"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TestPlayer p;
    open(p, 1, 1);
    // Taken after open(), so the search for the next scene below covers only what the tap caused.
    const auto mark = p.mark();
    ASSERT_TRUE(p.tap(c.button));
    p.wait(0.25);  // the button's press animation, then its message
    EXPECT_EQ(GameManager::Instance().lv, c.level);
    EXPECT_TRUE(p.hasLog("lv" + std::to_string(c.level)));
    // Opening with both keys at 1 has already logged "level3_saves ==1", so this holds for levels
    // 1 and 2 only if hasLog matches a whole line and not a part of one.
    EXPECT_EQ(p.hasLog("3"), c.level == 3);
    EXPECT_EQ(adCalls(p).back(), "hide_banner");
    // Either a scene event or any log line naming the scene counts, so the test passes whether or
    // not that scene can be loaded here.
    bool asked = false;
    for (const auto& e : p.since(mark)) {
      if (e["event"] == "scene" && e["name"] == c.scene) asked = true;
      if (e["event"] == "log" && e["text"].get<std::string>().find(c.scene) != std::string::npos)
        asked = true;
    }
    EXPECT_TRUE(asked) << "no load of " << c.scene;
    // Once the next scene has loaded, these buttons are no longer there to probe.
    if (p.engine().sceneName() == "selection") {
      for (const char* b : c.disabled) EXPECT_FALSE(buttonEnabled(p, b)) << b;
    }
  }
}

// A hurried child: the level tapped twice, or another level right behind it. The level tapped
// first loads, once.
TEST(Selection, ALevelTappedTwiceOrWithAnotherRightBehindLoadsOnce) {
  struct Case {
    const char* first;
    const char* then;
    double behind;
    const char* scene;
  };
  const Case cases[] = {
      {"l1", "l1", 0.1, "donutmixing"},  {"l2", "l2", 0.4, "cupmixing"},
      {"l3", "l3", 0.8, "cashcounter"},  {"l1", "l2", 0.03, "donutmixing"},
      {"l3", "l1", 0.06, "cashcounter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + ", then " + c.then);
    TestPlayer p;
    open(p, 1, 1);
    const auto mark = p.mark();
    ASSERT_TRUE(p.tap(c.first));
    p.wait(c.behind);
    // The first choice may have loaded its level already: then there is nothing to tap.
    if (p.engine().sceneName() == "selection") {
      ASSERT_TRUE(p.tap(c.then));
    }
    p.wait(0.5);
    EXPECT_EQ(traceSince(p, mark, "scene", "name"), std::vector<std::string>{c.scene});
    EXPECT_EQ(GameManager::Instance().lv, std::stoi(c.first + 1));
    EXPECT_FALSE(p.hasError(""));
  }
}

TEST(Selection, BackKeyReturnsToTheMenuOnRelease) {
  TestPlayer p;
  open(p, 0, 0);
  ASSERT_TRUE(p.backDown());
  p.wait(1.0);  // holding the key does nothing
  EXPECT_EQ(p.engine().sceneName(), "selection");
  ASSERT_TRUE(p.backUp());
  p.frame();
  EXPECT_TRUE(p.hasLog("mainmenu"));
  EXPECT_EQ(p.engine().sceneName(), "mainmenu");
}

}  // namespace
}  // namespace bake
