// The frying station played as a child would: the stove switched on, the three donuts carried
// from the tray into the pan, the wait while they fry, the spatula swept over each donut to flip
// it, and the Next button; with the edges of the pan, let-go returns, the order of the flips and
// the single count of each sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cue_checks.hpp"
#include "levels/donut/bakingdonut.hpp"
#include "platform/core/input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

constexpr Vec2 kSpoonRest{2.969411f, 0.9519757f};
constexpr Vec2 kSpoonGone{11.0f, 0.9519757f};
constexpr Vec2 kPanEntry{1.35f, 0.98f};
constexpr Vec2 kArrowAtPan{1.53f, 0.67f};
constexpr Vec2 kInsidePan{1.3f, -0.2f};
constexpr Vec2 kAbovePan{1.3f, 1.6f};  // outside the pan, clear of everything

struct Donut {
  const char* name;
  const char* friedSide;
  Vec2 rest;
  Vec2 place;
  const char* area;
};
const Donut kDonuts[] = {
    {"donut1", "donut1s", {-3.65f, -1.8f}, {0.1f, -0.44f}, "box1"},
    {"donut2", "donut2s", {-2.66f, -1.8f}, {1.35f, -0.47f}, "box2"},
    {"donut3", "donut3s", {-1.7f, -1.8f}, {2.52f, -0.4f}, "box3"},
};

int order(TestPlayer& p, const std::string& name) {
  return p.object(name)->require<Sprite>().sortingOrder;
}

bool draggable(TestPlayer& p, const std::string& name) {
  return p.object(name)->get<donutb_drag>() != nullptr;
}

ParticleEmitter& emitter(TestPlayer& p, const std::string& name) {
  return p.object(name)->require<ParticleEmitter>();
}

// Whether the object's scale changes over a fifth of a second: its pulse runs.
bool pulsing(TestPlayer& p, const std::string& name) {
  const float s0 = p.object(name)->localScale().x;
  p.wait(0.2);
  return p.object(name)->localScale().x != s0;
}

bool happened(TestPlayer& p, std::size_t mark, const std::string& event, const std::string& key,
              const std::string& value) {
  for (const auto& e : p.since(mark))
    if (e["event"] == event && e[key] == value) return true;
  return false;
}
bool burst(TestPlayer& p, std::size_t mark, const std::string& name) {
  return happened(p, mark, "particles", "emitter", name);
}
bool sounded(TestPlayer& p, std::size_t mark, const std::string& source) {
  return happened(p, mark, "sound", "source", source);
}
int logged(TestPlayer& p, std::size_t mark, const std::string& line) {
  int n = 0;
  for (const auto& e : p.since(mark))
    if (e["event"] == "log" && e["text"] == line) ++n;
  return n;
}

// Error lines other than the one of the missing next scene.
std::vector<std::string> unexpectedErrors(TestPlayer& p) {
  std::vector<std::string> out;
  for (const auto& line : p.logs(LogLevel::Error))
    if (line.find("donutdecoration") == std::string::npos) out.push_back(line);
  return out;
}

// A tap on the switch and the button's own press animation.
void stoveOn(TestPlayer& p) {
  ASSERT_TRUE(p.tap("onbtn"));
  p.wait(0.25);
}

// Carries a donut from the tray into the pan, lets go, and waits until it has glided to its place.
void putInPan(TestPlayer& p, const Donut& d) {
  ASSERT_TRUE(p.press(d.name));
  ASSERT_TRUE(p.moveTo(kInsidePan.x, kInsidePan.y, 0.25));
  ASSERT_TRUE(p.release());
  p.wait(1.6);
}

// Everything up to the spatula lying ready beside the pan.
void fryAll(TestPlayer& p) {
  stoveOn(p);
  for (const Donut& d : kDonuts) putInPan(p, d);
  ASSERT_TRUE(p.waitUntil([&] { return draggable(p, "spoon"); }, 7.0));
  p.frame();
}

// The spatula is pressed at its blade, so the blade goes where the finger goes.
void spoonTo(TestPlayer& p, Vec2 to, double seconds = 0.4) {
  ASSERT_TRUE(p.moveTo(to.x, to.y, seconds));
}

// Brings the held spatula over a donut in the pan and lowers it onto it from above.
void lowerOnto(TestPlayer& p, const Donut& d) {
  spoonTo(p, {d.place.x, 1.0f}, 0.3);
  spoonTo(p, d.place, 0.3);
}

// Lowers the held spatula onto a donut, waits for the flick, and lifts it straight up out of the
// pan.
void flipOver(TestPlayer& p, const Donut& d) {
  lowerOnto(p, d);
  p.wait(0.7);
  spoonTo(p, {d.place.x, 1.0f}, 0.3);
}

// Game time of the first log line `line` since the mark.
double whenLogged(TestPlayer& p, std::size_t mark, const std::string& line) {
  for (const auto& e : p.since(mark))
    if (e["event"] == "log" && e["text"] == line) return e["t"].get<double>();
  ADD_FAILURE() << "no log line \"" << line << "\"";
  return 0.0;
}

class Frying : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("donutbaking")); }
  void TearDown() override { EXPECT_EQ(unexpectedErrors(p), std::vector<std::string>{}); }
};

TEST(FryingStart, ResetsTheCountAndTheFlagAndBringsThePurpleBurst) {
  TestPlayer p;
  GameManager::Instance().mcount = 7;
  GameManager::Instance().donetfry = true;
  ASSERT_TRUE(p.load("donutbaking"));
  EXPECT_EQ(GameManager::Instance().mcount, 0);
  EXPECT_FALSE(GameManager::Instance().donetfry);
  EXPECT_TRUE(burst(p, 0, "purple"));
}

TEST_F(Frying, StartsWithTheStoveOffTheArrowOnTheSwitchAndNothingToCarry) {
  EXPECT_FLOAT_EQ(alphaOf(p, "onbtn"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "offbtn"), 0.0f);
  EXPECT_TRUE(buttonEnabled(p, "onbtn"));
  EXPECT_FALSE(emitter(p, "Steam").isPlaying());
  EXPECT_FALSE(emitter(p, "Steam1").isPlaying());
  for (const Donut& d : kDonuts) {
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(at(p, d.name, d.rest.x, d.rest.y, 1e-5f));
    EXPECT_FLOAT_EQ(alphaOf(p, d.name), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, d.friedSide), 0.0f);
    EXPECT_FALSE(colliderOn(d.area));
    EXPECT_EQ(p.object(d.area)->tag(), "change");
    EXPECT_FALSE(draggable(p, d.name));
  }
  // The spatula and the Next button wait out of view, also on screens wider or taller than 16:9.
  EXPECT_GT(where(p, "spoon").x, 7.0f + 0.8f);
  EXPECT_GT(where(p, "Next").y, 4.0f + 0.6f);
  // The arrow bobs down and up over the switch.
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
  const Vec3 a0 = where(p, "Arrow1");
  float lowest = a0.y;
  for (int i = 0; i < 40; ++i) {
    p.frame();
    lowest = std::min(lowest, where(p, "Arrow1").y);
    EXPECT_FLOAT_EQ(where(p, "Arrow1").x, a0.x);
  }
  EXPECT_NEAR(lowest, a0.y - 0.2f, 0.01f);
  // A donut cannot be carried before the stove is on.
  ASSERT_TRUE(p.drag("donut1").to(kInsidePan.x, kInsidePan.y));
  EXPECT_TRUE(at(p, "donut1", -3.65f, -1.8f, 1e-5f));
  EXPECT_FALSE(p.played("touch"));
}

TEST_F(Frying, TheSwitchLightsTheStoveSteamsAndOffersTheFirstDonut) {
  const auto mark = p.mark();
  stoveOn(p);
  EXPECT_TRUE(burst(p, mark, "green"));
  EXPECT_FLOAT_EQ(alphaOf(p, "onbtn"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "offbtn"), 1.0f);
  EXPECT_FALSE(buttonEnabled(p, "onbtn"));
  EXPECT_FALSE(colliderOn("onbtn"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  EXPECT_TRUE(emitter(p, "Steam").isEmitting());
  EXPECT_TRUE(emitter(p, "Steam1").isEmitting());
  EXPECT_TRUE(draggable(p, "donut1"));
  EXPECT_TRUE(pulsing(p, "donut1"));
  EXPECT_FALSE(draggable(p, "donut2"));
  EXPECT_FALSE(draggable(p, "donut3"));
  EXPECT_FALSE(pulsing(p, "donut2"));

  // The arrow goes to the pan (after 0.5 s, over 1 s) and bobs there, out of sight until a donut
  // is taken; it is not pulled back to the switch.
  p.wait(1.4);
  float low = 10.0f, high = -10.0f;
  for (int i = 0; i < 90; ++i) {
    p.frame();
    const Vec3 a = where(p, "Arrow1");
    EXPECT_FLOAT_EQ(a.x, kArrowAtPan.x);
    low = std::min(low, a.y);
    high = std::max(high, a.y);
  }
  EXPECT_NEAR(high, kArrowAtPan.y, 0.01f);
  EXPECT_NEAR(low, kArrowAtPan.y - 0.2f, 0.01f);

  // The steam keeps coming, and the switch cannot be turned back.
  ASSERT_TRUE(p.tap("offbtn"));
  p.wait(6.0);
  EXPECT_TRUE(emitter(p, "Steam").isEmitting());
  EXPECT_FALSE(emitter(p, "Steam").particles().empty());
  EXPECT_FLOAT_EQ(alphaOf(p, "offbtn"), 1.0f);
}

TEST_F(Frying, EachDonutDropsIntoThePanWithTheFingerDownAndGlidesToItsPlace) {
  stoveOn(p);
  for (std::size_t i = 0; i < std::size(kDonuts); ++i) {
    const Donut& d = kDonuts[i];
    SCOPED_TRACE(d.name);
    // Only the donut offered now can be taken.
    for (std::size_t j = i + 1; j < std::size(kDonuts); ++j) {
      EXPECT_FALSE(draggable(p, kDonuts[j].name));
      ASSERT_TRUE(p.drag(kDonuts[j].name).to(kInsidePan.x, kInsidePan.y));
      EXPECT_TRUE(at(p, kDonuts[j].name, kDonuts[j].rest.x, kDonuts[j].rest.y, 1e-5f));
    }
    EXPECT_TRUE(draggable(p, d.name));

    auto mark = p.mark();
    ASSERT_TRUE(p.press(d.name));
    EXPECT_TRUE(sounded(p, mark, "touch"));
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
    EXPECT_EQ(order(p, d.name), 50);
    EXPECT_FALSE(pulsing(p, d.name));  // carried, the pulse stands still

    mark = p.mark();
    ASSERT_TRUE(p.moveTo(kInsidePan.x, kInsidePan.y, 0.25));
    // Dropped the moment it entered the pan, the finger still down.
    EXPECT_TRUE(p.engine().input().pointerHeld());
    EXPECT_TRUE(at(p, d.name, kPanEntry.x, kPanEntry.y, 1e-5f));
    EXPECT_EQ(order(p, d.name), 7);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
    EXPECT_FALSE(draggable(p, d.name));
    EXPECT_TRUE(colliderOn(d.name));
    EXPECT_TRUE(burst(p, mark, "bubbles"));
    // The finger goes on and lets go somewhere else: the donut stays, nothing sounds.
    ASSERT_TRUE(p.moveTo(kAbovePan.x, kAbovePan.y, 0.1));
    mark = p.mark();
    ASSERT_TRUE(p.release());
    EXPECT_FALSE(sounded(p, mark, "chun"));
    EXPECT_TRUE(at(p, d.name, kPanEntry.x, kPanEntry.y, 1e-5f));
    // It glides down to its place, linearly, from 0.5 s after the drop.
    ASSERT_TRUE(p.waitUntil([&] { return at(p, d.name, d.place.x, d.place.y, 1e-5f); }, 2.0));
    EXPECT_EQ(order(p, d.name), 7);
    EXPECT_FALSE(pulsing(p, d.name));
  }
  // After the third no donut is offered any more.
  for (const Donut& d : kDonuts) EXPECT_FALSE(draggable(p, d.name));
}

TEST_F(Frying, ADonutOnAnEdgeOfThePanIsStillOutside) {
  stoveOn(p);
  struct Edge {
    const char* side;
    Vec2 at;
  };
  const Edge edges[] = {{"left", {-0.72f, -0.2f}},
                        {"right", {3.35f, -0.2f}},
                        {"bottom", {1.3f, -0.93f}},
                        {"top", {1.3f, 0.6f}}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.side);
    // No finger stops exactly on a line, so the donut is put there and held still.
    p.object("donut1")->setPosition({e.at.x, e.at.y, 0.0f});
    const auto mark = p.mark();
    ASSERT_TRUE(p.press("donut1"));
    p.frames(3);
    ASSERT_EQ(where(p, "donut1").x, e.at.x);
    ASSERT_EQ(where(p, "donut1").y, e.at.y);
    EXPECT_TRUE(draggable(p, "donut1"));
    EXPECT_FALSE(burst(p, mark, "bubbles"));
    ASSERT_TRUE(p.release());
    EXPECT_TRUE(at(p, "donut1", -3.65f, -1.8f, 1e-5f));
  }
  // A hair inside the left edge it drops.
  p.object("donut1")->setPosition({-0.7199f, -0.2f, 0.0f});
  ASSERT_TRUE(p.press("donut1"));
  p.frames(2);
  EXPECT_FALSE(draggable(p, "donut1"));
  EXPECT_TRUE(at(p, "donut1", kPanEntry.x, kPanEntry.y, 1e-5f));
  ASSERT_TRUE(p.release());
}

TEST(FryingLetGo, OutsideThePanTheThingGoesBackToItsRestAtOnce) {
  struct Case {
    const char* object;
    Vec2 rest;
    int sortingOrder;
    void (*prepare)(TestPlayer&);
  };
  const Case cases[] = {{"donut1", {-3.65f, -1.8f}, 9, stoveOn}, {"spoon", kSpoonRest, 12, fryAll}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    TestPlayer p;
    ASSERT_TRUE(p.load("donutbaking"));
    c.prepare(p);
    for (int round = 0; round < 2; ++round) {  // and it can be taken again
      ASSERT_TRUE(p.press(c.object));
      ASSERT_TRUE(p.moveTo(-3.0f, 1.5f, 0.3));
      EXPECT_TRUE(at(p, c.object, -3.0f, 1.5f, 0.01f));
      EXPECT_EQ(order(p, c.object), 50);
      EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
      const auto mark = p.mark();
      ASSERT_TRUE(p.release());
      EXPECT_TRUE(sounded(p, mark, "chun"));
      EXPECT_TRUE(at(p, c.object, c.rest.x, c.rest.y, 1e-5f));
      EXPECT_EQ(order(p, c.object), c.sortingOrder);
      EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
      EXPECT_TRUE(draggable(p, c.object));
      EXPECT_TRUE(pulsing(p, c.object));
    }
    EXPECT_EQ(unexpectedErrors(p), std::vector<std::string>{});
  }
}

TEST_F(Frying, TheDonutsFryFiveSecondsBeforeTheSpatulaComesAndOpensTheFirstFlip) {
  const Vec3 waiting = where(p, "spoon");
  stoveOn(p);
  putInPan(p, kDonuts[0]);
  putInPan(p, kDonuts[1]);
  ASSERT_TRUE(p.press("donut3"));
  ASSERT_TRUE(p.moveTo(kInsidePan.x, kInsidePan.y, 0.0));  // in the pan in one frame
  ASSERT_FALSE(draggable(p, "donut3"));
  ASSERT_TRUE(p.release());
  const double dropped = p.engine().time().game;
  p.wait(4.9);
  EXPECT_TRUE(at(p, "spoon", waiting.x, waiting.y, 1e-5f));
  EXPECT_FALSE(draggable(p, "spoon"));
  EXPECT_TRUE(p.waitUntil([&] { return draggable(p, "spoon"); }, 2.0));
  EXPECT_NEAR(p.engine().time().game - dropped, 6.0, 0.05);
  EXPECT_TRUE(at(p, "spoon", kSpoonRest.x, kSpoonRest.y, 1e-5f));
  EXPECT_EQ(order(p, "spoon"), 12);
  EXPECT_TRUE(pulsing(p, "spoon"));
  EXPECT_TRUE(pulsing(p, "donut1"));  // the first to flip pulses again
  EXPECT_FALSE(pulsing(p, "donut2"));
  EXPECT_FALSE(pulsing(p, "donut3"));
  EXPECT_TRUE(colliderOn("box1"));
  EXPECT_FALSE(colliderOn("box2"));
  EXPECT_FALSE(colliderOn("box3"));
  EXPECT_EQ(GameManager::Instance().mcount, 0);
}

// The spatula comes while the child waits on the frying: nothing is pointed at while the game
// fries and brings the spatula in (it waits out of view, then slides in), but once it lies ready
// and the child still does nothing, the cue points at it; taking it takes the cue away.
TEST_F(Frying, TheSpatulaLyingReadyIsShownToAWaitingChild) {
  stoveOn(p);
  for (const Donut& d : kDonuts) putInPan(p, d);
  bool cuedMeanwhile = false;
  ASSERT_TRUE(p.waitUntil(
      [&] {
        cuedMeanwhile = cuedMeanwhile || cueArrowShown(p.engine().scene());
        return draggable(p, "spoon");
      },
      7.0));
  EXPECT_FALSE(cuedMeanwhile);
  expectIdleCueOn(p, "spoon");
  ASSERT_TRUE(p.press("spoon"));
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
  ASSERT_TRUE(p.release());
}

TEST_F(Frying, EachSweepFlipsTheNextDonutCountsItAndOpensTheOneAfter) {
  fryAll(p);
  struct Flip {
    const Donut& donut;
    const char* burst;
    const char* enterLine;
    const char* exitLine;
    const char* nextDonut;  // empty after the third
    const char* nextArea;
  };
  const Flip flips[] = {
      {kDonuts[0], "blue", "trigger Enter1", "trigger exit1", "donut2", "box2"},
      {kDonuts[1], "red", "trigger Enter2", "trigger exit2", "donut3", "box3"},
      {kDonuts[2], "yellow", "trigger Enter3", "trigger exit3", "", ""},
  };
  ASSERT_TRUE(p.press("spoon"));
  for (std::size_t i = 0; i < std::size(flips); ++i) {
    const Flip& f = flips[i];
    SCOPED_TRACE(f.donut.name);
    spoonTo(p, {f.donut.place.x, 1.0f}, 0.3);
    auto mark = p.mark();
    spoonTo(p, f.donut.place, 0.3);
    EXPECT_EQ(logged(p, mark, "trigger Enter"), 1);
    EXPECT_EQ(logged(p, mark, f.enterLine), 1);
    EXPECT_EQ(GameManager::Instance().mcount, static_cast<int>(i) + 1);
    EXPECT_TRUE(burst(p, mark, f.burst));
    EXPECT_TRUE(sounded(p, mark, "hurrah"));
    EXPECT_FLOAT_EQ(alphaOf(p, f.donut.name), 0.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, f.donut.friedSide), 1.0f);
    EXPECT_EQ(order(p, "spoon"), 8);
    // The flick: up to 15 degrees and back to 0 within 0.6 s.
    float most = 0.0f;
    for (int k = 0; k < 42; ++k) {
      p.frame();
      most = std::max(most, p.object("spoon")->rotation());
    }
    EXPECT_NEAR(most, 15.0f, 0.3f);
    EXPECT_FLOAT_EQ(p.object("spoon")->rotation(), 0.0f);
    EXPECT_FALSE(pulsing(p, f.donut.name));

    mark = p.mark();
    spoonTo(p, {f.donut.place.x, 1.0f}, 0.3);
    EXPECT_GE(logged(p, mark, "trigger exit"), 1);
    EXPECT_EQ(logged(p, mark, f.exitLine), 1);
    EXPECT_EQ(order(p, "spoon"), 14);
    EXPECT_FALSE(colliderOn(f.donut.area));
    EXPECT_FALSE(pulsing(p, f.donut.name));
    if (*f.nextDonut) {
      EXPECT_TRUE(colliderOn(f.nextArea));
      EXPECT_TRUE(pulsing(p, f.nextDonut));
      EXPECT_TRUE(draggable(p, "spoon"));
    }
  }
  EXPECT_EQ(GameManager::Instance().mcount, 3);
  ASSERT_TRUE(p.release());
}

TEST_F(Frying, TheFlipsGoStrictlyInOrderAndUntaggedCollidersOnlyMarkTheLeaving) {
  fryAll(p);
  ASSERT_TRUE(p.press("spoon"));
  auto mark = p.mark();
  // Over the third and the second donut first: their areas are shut, so nothing flips; the
  // donuts' own colliders only make the spatula log its leaving and step back to 14.
  spoonTo(p, kDonuts[2].place);
  p.wait(0.3);
  spoonTo(p, kDonuts[1].place);
  p.wait(0.3);
  spoonTo(p, {kDonuts[1].place.x, 1.0f}, 0.3);
  EXPECT_EQ(logged(p, mark, "trigger Enter"), 0);
  EXPECT_GE(logged(p, mark, "trigger exit"), 1);
  EXPECT_EQ(order(p, "spoon"), 14);
  EXPECT_EQ(GameManager::Instance().mcount, 0);
  for (const Donut& d : kDonuts) {
    EXPECT_FLOAT_EQ(alphaOf(p, d.name), 1.0f) << d.name;
    EXPECT_FLOAT_EQ(alphaOf(p, d.friedSide), 0.0f) << d.friedSide;
  }
  // The first donut is the one that flips.
  mark = p.mark();
  spoonTo(p, kDonuts[0].place);
  EXPECT_EQ(logged(p, mark, "trigger Enter1"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "donut1s"), 1.0f);
  EXPECT_EQ(GameManager::Instance().mcount, 1);
  ASSERT_TRUE(p.release());
}

TEST_F(Frying, OneSweepOverAnAreaCountsOnce) {
  fryAll(p);
  // The spatula has a big collider for the finger and a small trigger on its blade.
  ASSERT_EQ(p.object("spoon")->getAll<BoxCollider>().size(), 2u);
  ASSERT_TRUE(p.press("spoon"));
  const auto mark = p.mark();
  lowerOnto(p, kDonuts[0]);
  // Wiggling about on the donut, and lingering there.
  for (int k = 0; k < 6; ++k) {
    spoonTo(p, {kDonuts[0].place.x + (k % 2 ? 0.06f : -0.06f), kDonuts[0].place.y + 0.04f}, 0.1);
  }
  p.wait(1.0);
  EXPECT_EQ(logged(p, mark, "trigger Enter"), 1);
  EXPECT_EQ(logged(p, mark, "trigger Enter1"), 1);
  EXPECT_EQ(GameManager::Instance().mcount, 1);
  int hurrahs = 0;
  for (const auto& e : p.since(mark))
    if (e["event"] == "sound" && e["source"] == "hurrah") ++hurrahs;
  EXPECT_EQ(hurrahs, 1);
  // Out and back: the area has shut, so no second count.
  spoonTo(p, {kDonuts[0].place.x, 1.0f}, 0.3);
  spoonTo(p, kDonuts[0].place, 0.3);
  p.wait(0.3);
  EXPECT_EQ(logged(p, mark, "trigger Enter1"), 1);
  EXPECT_EQ(GameManager::Instance().mcount, 1);
  ASSERT_TRUE(p.release());
}

TEST_F(Frying, TheSpatulaStirsBubblesInThePanWithoutPilingThemUp) {
  fryAll(p);
  ASSERT_TRUE(p.press("spoon"));
  const auto mark = p.mark();
  spoonTo(p, {1.3f, 0.2f}, 0.3);  // in the oil, clear of the donuts
  std::size_t most = 0;
  for (int k = 0; k < 120; ++k) {
    p.frame();
    ASSERT_TRUE(emitter(p, "bubbles").isPlaying()) << "frame " << k;
    most = std::max(most, emitter(p, "bubbles").particles().size());
  }
  EXPECT_TRUE(burst(p, mark, "bubbles"));
  EXPECT_LE(most, 30u);
  // Out of the pan the bubbles die down.
  spoonTo(p, kAbovePan, 0.3);
  p.wait(1.2);
  EXPECT_FALSE(emitter(p, "bubbles").isPlaying());
  ASSERT_TRUE(p.release());
}

TEST_F(Frying, AfterTheLastFlipTheSpatulaIsTakenMidDragAndTheNextButtonLeadsOn) {
  fryAll(p);
  ASSERT_TRUE(p.press("spoon"));
  flipOver(p, kDonuts[0]);
  flipOver(p, kDonuts[1]);
  lowerOnto(p, kDonuts[2]);
  p.wait(0.7);
  auto mark = p.mark();
  spoonTo(p, {kDonuts[2].place.x, 1.0f}, 0.3);
  const double left = whenLogged(p, mark, "trigger exit3");
  EXPECT_EQ(logged(p, mark, "trigger exit3"), 1);
  EXPECT_TRUE(sounded(p, mark, "hurrah"));
  EXPECT_TRUE(burst(p, mark, "d1"));
  EXPECT_TRUE(burst(p, mark, "d2"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  EXPECT_TRUE(colliderOn("offbtn"));
  EXPECT_FALSE(buttonEnabled(p, "onbtn"));
  EXPECT_FALSE(buttonEnabled(p, "offbtn"));
  EXPECT_FALSE(draggable(p, "spoon"));
  // The finger is still down, but the spatula follows it no more, and letting go does nothing.
  EXPECT_TRUE(p.engine().input().pointerHeld());
  const Vec3 s = where(p, "spoon");
  ASSERT_TRUE(p.moveTo(-2.0f, 1.5f, 0.2));
  EXPECT_TRUE(at(p, "spoon", s.x, s.y, 1e-5f));
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_FALSE(sounded(p, mark, "chun"));
  EXPECT_TRUE(at(p, "spoon", s.x, s.y, 1e-5f));
  // It flies off to the right (after 0.5 s, over 1 s), then the Next button springs in.
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "spoon", kSpoonGone.x, kSpoonGone.y, 1e-5f); }, 3));
  EXPECT_NEAR(p.engine().time().game - left, 1.5, 0.05);
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "Next", -3.0f, 1.1f, 1e-5f); }, 3));
  EXPECT_NEAR(p.engine().time().game - left, 3.0, 0.05);
  EXPECT_TRUE(pulsing(p, "Next"));
  EXPECT_EQ(GameManager::Instance().mcount, 3);
  for (const Donut& d : kDonuts) EXPECT_FLOAT_EQ(alphaOf(p, d.friedSide), 1.0f) << d.friedSide;

  mark = p.mark();
  ASSERT_TRUE(p.tap("Next"));
  p.wait(0.3);
  expectNextLoaded(p, mark, "donutdecoration");
}

TEST_F(Frying, TheOffStepPutsTheStoveOutForGood) {
  // No switch reaches this step in the scene (the off switch's collider opens only after the last
  // flip, when its button is switched off), so the step is called as the button would.
  stoveOn(p);
  // The switch's own green burst has settled.
  ASSERT_TRUE(p.waitUntil([&] { return !emitter(p, "green").isPlaying(); }, 5.0));
  const auto mark = p.mark();
  p.object("Bakingdonut")->require<bakingdonut>().offbtn();
  p.frame();
  EXPECT_TRUE(burst(p, mark, "green"));
  EXPECT_FLOAT_EQ(alphaOf(p, "offbtn"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "onbtn"), 1.0f);
  EXPECT_FALSE(emitter(p, "Steam").isEmitting());
  EXPECT_FALSE(emitter(p, "Steam1").isEmitting());
  EXPECT_FALSE(buttonEnabled(p, "offbtn"));
  EXPECT_FALSE(colliderOn("offbtn"));
  // The on switch stays off.
  ASSERT_TRUE(p.tap("onbtn"));
  p.wait(0.3);
  EXPECT_FALSE(emitter(p, "Steam").isEmitting());
  EXPECT_FLOAT_EQ(alphaOf(p, "onbtn"), 1.0f);
}

}  // namespace
}  // namespace bake
