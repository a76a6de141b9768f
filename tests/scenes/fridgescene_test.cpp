// The fridge station played as a child would: the door is tapped open, the bowl dragged onto the
// shelf, the door tapped shut, the clock runs down while the dough chills, the door opens again,
// the chilled bowl goes back to the table and Next asks for the cutting station. Plus the drop
// areas' edges, releases outside them, the open door tapped before the bowl is in, which door
// takes a press where both lie, and a second visit starting unchilled.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

constexpr float kShelfX = 1.712672f, kShelfY = 0.8571721f;
constexpr float kTableX = -2.53f, kTableY = -1.66f;

class Fridge : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("fridgescene")); }

  std::array<int, 3> bowlOrders() {
    std::array<int, 3> out{};
    const char* names[] = {"bowl", "material", "bfront"};
    for (int i = 0; i < 3; ++i) out[i] = p.object(names[i])->require<Sprite>().sortingOrder;
    return out;
  }
  // Every object these tests ask about keeps its collider.
  bool colliderOn(const std::string& name) {
    EXPECT_TRUE(hasCollider(name)) << name << " has no collider";
    return StationTest::colliderOn(name);
  }
  bool chilled() const { return GameManager::Instance().bakeddonet; }

  // The normal road up to the open, chilled fridge: door open, bowl in, door shut, the clock
  // runs out and slides away, door open again.
  void playToOpenChilled() {
    ASSERT_TRUE(press("closedoor"));
    ASSERT_TRUE(p.drag("bowl").to(1.5f, 0.8f));
    p.wait(1.5);  // the bowl rises onto the shelf
    ASSERT_TRUE(press("opendoor"));
    ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 20.0));
    ASSERT_TRUE(p.waitUntil([&] { return at(p, "clock", 11.0f, 0.653393f, 1e-3f); }, 3.0));
    p.frame();  // showindi
    ASSERT_TRUE(press("closedoor"));
  }
};

TEST_F(Fridge, OpensWithTheDoorShutTheBowlOnTheTableAndOnlyTheDoorToTap) {
  EXPECT_FALSE(chilled());
  EXPECT_THAT(burstsSince(0), Contains("yellow"));
  EXPECT_TRUE(shown("closedoor"));
  EXPECT_TRUE(buttonEnabled(p, "closedoor"));
  EXPECT_TRUE(colliderOn("closedoor"));
  EXPECT_TRUE(hidden("opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));
  EXPECT_TRUE(at(p, "bowl", kTableX, kTableY, 1e-4f));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{8, 10, 12}));
  // The clock and Next wait out of view.
  EXPECT_GE(where(p, "clock").x, 11.0f);
  EXPECT_GT(where(p, "Next").y, 4.6f);
  // Both arrows bob, "Arrow" around where the scene put it.
  const Vec3 a0 = where(p, "Arrow"), b0 = where(p, "Arrow1");
  p.wait(0.25);
  EXPECT_LT(where(p, "Arrow").y, a0.y);
  EXPECT_LT(where(p, "Arrow1").y, b0.y);
  EXPECT_NEAR(where(p, "Arrow").x, a0.x, 1e-5f);
  // The bowl takes no drag yet: pressing and moving it leaves it where it is.
  ASSERT_TRUE(p.drag("bowl").to(1.5f, 0.8f));
  EXPECT_TRUE(at(p, "bowl", kTableX, kTableY, 1e-4f));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

// A small hand's tap wanders: pressed near the door's edge and lifted a little beyond it, the
// door still opens; a real slide away leaves it shut.
TEST_F(Fridge, ATapThatWandersALittleOffTheDoorStillOpensIt) {
  const Vec3 door = where(p, "closedoor");
  const float edge = door.x + 3.84f / 2.0f;  // the collider's right side
  ASSERT_TRUE(p.press(edge - 0.05f, door.y));
  ASSERT_TRUE(p.moveTo(edge + 1.0f, door.y, 0.2));
  ASSERT_TRUE(p.release());
  p.wait(0.5);
  EXPECT_TRUE(shown("closedoor"));
  ASSERT_TRUE(p.press(edge - 0.05f, door.y));
  ASSERT_TRUE(p.moveTo(edge + 0.15f, door.y, 0.1));
  ASSERT_TRUE(p.release());
  p.wait(0.5);
  EXPECT_TRUE(hidden("closedoor"));
}

TEST_F(Fridge, PlaysThroughFromTheShutDoorToNext) {
  // Start -> Open, bowl out: the door is tapped.
  auto mark = p.mark();
  ASSERT_TRUE(press("closedoor"));
  EXPECT_THAT(soundsSince(mark), Contains("amazing"));
  EXPECT_THAT(burstsSince(mark), Contains("green"));
  EXPECT_TRUE(hidden("closedoor"));
  EXPECT_FALSE(buttonEnabled(p, "closedoor"));
  EXPECT_FALSE(colliderOn("closedoor"));
  EXPECT_TRUE(shown("opendoor"));
  EXPECT_TRUE(buttonEnabled(p, "opendoor"));
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_TRUE(shown("Arrow1"));
  // The child looks into the fridge a while.
  p.wait(2.5);

  // The bowl is picked up from the table: drawn in front, "Arrow" shows the way.
  mark = p.mark();
  ASSERT_TRUE(p.press("bowl"));
  EXPECT_THAT(soundsSince(mark), ElementsAre("click"));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{80, 100, 120}));
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));

  // Open, bowl out -> Bowl in: carried up to the fridge, it drops as soon as it is inside, the
  // finger still down.
  ASSERT_TRUE(p.moveTo(-0.3f, 0.8f, 0.5));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{80, 100, 120}));
  mark = p.mark();
  ASSERT_TRUE(p.moveTo(1.5f, 0.8f, 0.0));
  EXPECT_THAT(soundsSince(mark), ElementsAre("rbest"));
  EXPECT_THAT(burstsSince(mark), ElementsAre("green"));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{8, 10, 12}));
  EXPECT_EQ(logsSince(mark, "in down arrow"), 1);
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));
  // The arrow now bobs over the open door.
  EXPECT_NEAR(where(p, "Arrow").x, 4.18f, 1e-4f);
  EXPECT_LE(where(p, "Arrow").y, 1.81f);
  EXPECT_GE(where(p, "Arrow").y, 1.61f - 1e-4f);
  // Dropped at the bottom of the fridge, it no longer follows the finger, then rises onto the
  // shelf once 0.3 s have passed.
  EXPECT_TRUE(at(p, "bowl", kShelfX, -1.44f, 1e-4f));
  ASSERT_TRUE(p.moveTo(-3.0f, 2.0f, 0.1));
  EXPECT_TRUE(at(p, "bowl", kShelfX, -1.44f, 1e-4f));
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_THAT(soundsSince(mark), Not(Contains("chun")));
  const double rise = 0.1 + secondsUntil(
                                p, [&] { return at(p, "bowl", kShelfX, kShelfY, 1e-4f); }, 3);
  EXPECT_NEAR(rise, 1.3, 0.05);
  p.wait(0.5);
  EXPECT_TRUE(at(p, "bowl", kShelfX, kShelfY, 1e-4f));
  EXPECT_EQ(where(p, "bowl").z, 0.0f);

  // Bowl in -> Chilling: the open door is tapped; the bowl on the shelf is not in its way.
  mark = p.mark();
  ASSERT_TRUE(press("opendoor"));
  EXPECT_THAT(soundsSince(mark), Contains("amazing"));
  EXPECT_THAT(burstsSince(mark), Contains("blue"));
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));
  EXPECT_TRUE(shown("closedoor"));
  EXPECT_TRUE(hidden("opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "closedoor"));
  // The clock slides in over 1 s after 0.3 s, and its ticking starts as it arrives.
  ASSERT_TRUE(p.waitUntil([&] { return p.played("clocksound"); }, 2.0));
  EXPECT_TRUE(at(p, "clock", 1.65f, 0.653393f, 1e-4f));
  const double ticking = p.engine().time().game;
  const float small0 = p.object("small")->rotation();
  p.wait(2.0);
  EXPECT_LT(p.object("large")->rotation(), 0.0f);
  EXPECT_NEAR(p.object("small")->rotation(), small0 - 60.0f, 1.0f);  // 30 degrees a second
  EXPECT_FALSE(chilled());

  // Chilling -> Chilled: the long hand takes 30 / 2.6 s to turn its 30 degrees.
  ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 15.0));
  EXPECT_NEAR(p.engine().time().game - ticking, 30.0 / 2.6, 0.05);
  EXPECT_NEAR(p.object("large")->rotation(), -30.0f, 1e-3f);
  bool stopped = false;
  for (const auto& e : p.events("sound_stop")) stopped |= e["source"] == "clocksound";
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(buttonEnabled(p, "closedoor"));
  EXPECT_TRUE(colliderOn("closedoor"));
  // The hands stand still; the clock waits 0.8 s, then springs away over 1 s.
  const float smallStopped = p.object("small")->rotation();
  mark = p.mark();
  p.wait(0.7);
  EXPECT_TRUE(at(p, "clock", 1.65f, 0.653393f, 1e-4f));
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "clock", 11.0f, 0.653393f, 1e-4f); }, 1.3));
  EXPECT_FLOAT_EQ(p.object("small")->rotation() - p.object("clock")->rotation(), smallStopped);
  p.frame();
  EXPECT_EQ(logsSince(mark, "in down arrow"), 1);
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_NEAR(where(p, "Arrow").x, 1.84f, 1e-4f);

  // Chilled -> Open, chilled: the door is tapped again; the open door stays dead.
  mark = p.mark();
  ASSERT_TRUE(press("closedoor"));
  EXPECT_THAT(soundsSince(mark), Contains("amazing"));
  EXPECT_THAT(burstsSince(mark), Contains("green"));
  EXPECT_TRUE(hidden("closedoor"));
  EXPECT_FALSE(colliderOn("closedoor"));
  EXPECT_TRUE(shown("opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));
  p.wait(2.5);  // the green confetti falls

  // The chilled bowl is taken off the shelf: "Arrow1" shows the way back to the table.
  mark = p.mark();
  ASSERT_TRUE(p.press("bowl"));
  EXPECT_THAT(soundsSince(mark), ElementsAre("click"));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{80, 100, 120}));
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_TRUE(shown("Arrow1"));

  // Open, chilled -> Done: carried down to the table, it drops as soon as it is over it, the
  // finger still down.
  ASSERT_TRUE(p.moveTo(-0.9f, -1.2f, 0.5));
  mark = p.mark();
  ASSERT_TRUE(p.moveTo(-2.0f, -1.2f, 0.0));
  EXPECT_THAT(soundsSince(mark), ElementsAre("didit"));
  EXPECT_THAT(burstsSince(mark), IsSupersetOf({"green", "blue", "yellow", "thanda"}));
  EXPECT_TRUE(hidden("Arrow1"));
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_TRUE(at(p, "bowl", -3.269329f, -1.140024f, 1e-4f));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{80, 100, 120}));  // it stays in front
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_THAT(soundsSince(mark), Not(Contains("chun")));
  p.wait(0.2);
  EXPECT_TRUE(at(p, "bowl", -3.269329f, -1.140024f, 1e-4f));  // the glide waits 0.3 s
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "bowl", kTableX, kTableY, 1e-4f); }, 1.5));
  EXPECT_EQ(bowlOrders(), (std::array<int, 3>{80, 100, 120}));

  // Next springs in after 0.5 s and pulses; its tap opens the cutting station.
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "Next", -2.4f, 1.2f, 1e-3f); }, 2.0));
  const float s0 = p.object("Next")->localScale().x;
  p.wait(0.2);
  EXPECT_NE(p.object("Next")->localScale().x, s0);
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
  mark = p.mark();
  ASSERT_TRUE(press("Next"));
  expectNextLoaded(p, mark, "donutcutting");
  EXPECT_TRUE(chilled());  // the flag outlives the scene until its next start
}

// The bowl is in an area only strictly inside it. A bowl led onto the line of an edge and along
// it stays outside; one led along a line just inside drops. Each road keeps outside the area until
// it reaches the line, then runs along it. Most edges, x = 3.27 among them, the bowl reaches
// exactly; where the screen's rounding cannot put it exactly on one it goes as near as it can from
// outside (within a millionth of a unit).
TEST_F(Fridge, DropAreasAreOpenRectangles) {
  struct Case {
    const char* what;
    bool chilledBowl;
    int axis;  // 0: the line is x = at, 1: y = at
    float at;
    float outside;  // the side of the line away from the area: +1 greater, -1 smaller
    Vec2 along;     // the stretch of the line walked: the other coordinate from .x to .y
    bool drops;
  };
  const Case cases[] = {
      {"fridge, right edge", false, 0, 3.27f, 1, {-2.5f, 1.0f}, false},
      {"fridge, just inside the right edge", false, 0, 3.26f, 1, {-2.5f, 1.0f}, true},
      {"fridge, left edge", false, 0, -0.04f, -1, {-2.5f, 1.0f}, false},
      {"fridge, top edge", false, 1, 2.48f, 1, {-1.0f, 1.5f}, false},
      {"fridge, bottom edge", false, 1, -0.9f, -1, {-1.0f, 1.5f}, false},
      {"fridge, just above the bottom edge", false, 1, -0.89f, -1, {-1.0f, 1.5f}, true},
      {"table, right edge", true, 0, -1.09f, 1, {0.5f, -1.5f}, false},
      {"table, just inside the right edge", true, 0, -1.1f, 1, {0.5f, -1.5f}, true},
      {"table, left edge", true, 0, -3.89f, -1, {0.5f, -1.5f}, false},
      {"table, top edge", true, 1, -0.66f, 1, {0.0f, -2.5f}, false},
      {"table, bottom edge", true, 1, -2.43f, -1, {0.0f, -2.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(p.load("fridgescene"));
    if (c.chilledBowl) {
      playToOpenChilled();
    } else {
      ASSERT_TRUE(press("closedoor"));
    }
    const auto mark = p.mark();
    const auto [line, lands] = pressForEdge(p, "bowl", c.axis, c.at, c.outside);
    if (!c.drops) {
      EXPECT_NEAR(lands, c.at, 1e-6f);
      if (c.at == 3.27f) {
        EXPECT_EQ(lands, c.at);
      }
    }
    for (float other : {c.along.x, c.along.y}) {
      ASSERT_TRUE(c.axis == 0 ? p.moveTo(line, other, 0.3) : p.moveTo(other, line, 0.3));
      if (c.drops) continue;
      const Vec3 bowl = where(p, "bowl");
      EXPECT_EQ(c.axis == 0 ? bowl.x : bowl.y, lands) << "the bowl is not on the line";
    }
    EXPECT_EQ(soundsSince(mark).size() > 1, c.drops) << ::testing::PrintToString(soundsSince(mark));
    ASSERT_TRUE(p.release());
    EXPECT_EQ(soundsSince(mark).back() == "chun", !c.drops);
  }
}

// A release outside the drop area plays "chun" and puts the bowl back at once (no glide) where it
// rests in the current state, drawn behind the doors again, with the arrows pointing as before
// the press; it can be carried again and drops then.
TEST_F(Fridge, AReleaseOutsideTheAreaReturnsTheBowlAtOnceToItsRestPlace) {
  struct Case {
    const char* what;
    bool chilledBowl;
    Vec2 releaseAt;
    Vec2 rest;
    bool arrowShown, arrow1Shown;
    Vec2 dropAt;  // where a second carry drops it
  };
  const Case cases[] = {
      {"before chilling, far left",
       false,
       {-4.5f, 1.5f},
       {kTableX, kTableY},
       false,
       true,
       {1.5f, 0.8f}},
      {"before chilling, low right",
       false,
       {4.6f, -2.5f},
       {kTableX, kTableY},
       false,
       true,
       {1.5f, 0.8f}},
      {"after chilling, far left",
       true,
       {-4.5f, 1.5f},
       {kShelfX, kShelfY},
       true,
       false,
       {-2.5f, -1.5f}},
      {"after chilling, low right",
       true,
       {4.6f, -2.5f},
       {kShelfX, kShelfY},
       true,
       false,
       {-2.5f, -1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(p.load("fridgescene"));
    if (c.chilledBowl) {
      playToOpenChilled();
    } else {
      ASSERT_TRUE(press("closedoor"));
    }
    ASSERT_TRUE(p.press("bowl"));
    ASSERT_TRUE(p.moveTo(c.releaseAt.x, c.releaseAt.y, 0.5));
    EXPECT_TRUE(at(p, "bowl", c.releaseAt.x, c.releaseAt.y, 1e-3f));
    const auto mark = p.mark();
    ASSERT_TRUE(p.release());
    EXPECT_THAT(soundsSince(mark), ElementsAre("chun"));
    EXPECT_TRUE(at(p, "bowl", c.rest.x, c.rest.y, 1e-5f));
    EXPECT_EQ(where(p, "bowl").z, 0.0f);
    EXPECT_EQ(bowlOrders(), (std::array<int, 3>{8, 10, 12}));
    EXPECT_EQ(shown("Arrow"), c.arrowShown);
    EXPECT_EQ(shown("Arrow1"), c.arrow1Shown);
    EXPECT_TRUE(p.engine().input().cursorVisible());
    p.wait(0.5);
    EXPECT_TRUE(at(p, "bowl", c.rest.x, c.rest.y, 1e-5f));  // and stays there
    const auto again = p.mark();
    ASSERT_TRUE(p.drag("bowl").to(c.dropAt.x, c.dropAt.y));
    EXPECT_THAT(soundsSince(again), Contains(c.chilledBowl ? "didit" : "rbest"));
  }
}

// "opendoor" is live from the first tap on the closed door: tapped before the bowl is in, it
// shuts the fridge and starts the clock all the same, and when the clock runs out the bowl, still
// on the table, counts as chilled: picking it up there drops it on the table at once.
TEST_F(Fridge, TheOpenDoorTappedBeforeTheBowlIsInStillChillsTheDough) {
  ASSERT_TRUE(press("closedoor"));
  EXPECT_TRUE(buttonEnabled(p, "opendoor"));
  ASSERT_TRUE(press("opendoor"));  // the bowl on the table is not in the way
  EXPECT_TRUE(shown("closedoor"));
  EXPECT_TRUE(hidden("opendoor"));
  ASSERT_TRUE(p.waitUntil([&] { return p.played("clocksound"); }, 2.0));
  const double ticking = p.engine().time().game;
  ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 15.0));
  EXPECT_NEAR(p.engine().time().game - ticking, 30.0 / 2.6, 0.05);
  EXPECT_TRUE(at(p, "bowl", kTableX, kTableY, 1e-5f));
  p.wait(2.0);  // the clock slides away
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_NEAR(where(p, "Arrow").x, 1.84f, 1e-4f);

  const auto mark = p.mark();
  ASSERT_TRUE(p.press("bowl"));
  p.frame();  // the first drag frame, the finger still
  EXPECT_THAT(soundsSince(mark), ElementsAre("click", "didit"));
  EXPECT_THAT(burstsSince(mark), IsSupersetOf({"green", "blue", "yellow", "thanda"}));
  EXPECT_TRUE(at(p, "bowl", -3.269329f, -1.140024f, 1e-4f));
  ASSERT_TRUE(p.release());
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "Next", -2.4f, 1.2f, 1e-3f); }, 2.5));
  EXPECT_TRUE(at(p, "bowl", kTableX, kTableY, 1e-4f));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

// Shut before the bowl went in, the dough chills on the table; the door, live again once the
// clock has run out, may be opened before the bowl is picked up or after it is set down. Either
// way the bowl has one drag: it is set down once, with one cheer and one Next.
TEST_F(Fridge, TheBowlChilledOutsideIsServedOnceHoweverTheDoorIsTapped) {
  for (const bool doorFirst : {true, false}) {
    SCOPED_TRACE(doorFirst ? "the door opened, then the bowl picked up"
                           : "the bowl set down, then the door opened and the bowl picked up");
    ASSERT_TRUE(p.load("fridgescene"));
    ASSERT_TRUE(press("closedoor"));
    ASSERT_TRUE(press("opendoor"));
    ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 15.0));
    p.wait(2.0);  // the clock slides away, and the shut door is live again
    const auto mark = p.mark();
    const auto pickUp = [&] {
      ASSERT_TRUE(p.press("bowl"));
      p.frame();
      ASSERT_TRUE(p.release());
      p.wait(2.5);
    };
    if (!doorFirst) pickUp();
    ASSERT_TRUE(press("closedoor"));
    pickUp();
    const auto sounds = soundsSince(mark);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "didit"), 1)
        << ::testing::PrintToString(sounds);
    EXPECT_TRUE(at(p, "Next", -2.4f, 1.2f, 1e-3f));
    EXPECT_TRUE(p.logs(LogLevel::Error).empty());
  }
}

// The two doors overlap along the hinge. Whichever has to take the press is the nearer one there:
// with the fridge open the closed door's collider is off, so the open door takes it; once the
// closed door is back (at the start, and chilled) it is nearer than the open door and takes it.
TEST_F(Fridge, WhereTheDoorsOverlapTheLiveDoorTakesThePress) {
  const Vec2 hinge{3.61f, 0.5f};
  struct Case {
    const char* state;
    int stage;  // 0: start, 1: open with the bowl out, 2: open with the bowl in, 3: chilled
    const char* answers;  // the door whose message the tap sends
  };
  const Case cases[] = {{"start", 0, "closedoor"},
                        {"open, bowl out", 1, "opendoor"},
                        {"bowl in", 2, "opendoor"},
                        {"chilled", 3, "closedoor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(p.load("fridgescene"));
    if (c.stage >= 1) {
      ASSERT_TRUE(press("closedoor"));
    }
    if (c.stage >= 2) {
      ASSERT_TRUE(p.drag("bowl").to(1.5f, 0.8f));
      p.wait(1.5);
    }
    if (c.stage >= 3) {
      ASSERT_TRUE(press("opendoor"));
      ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 20.0));
      p.wait(2.0);
    }
    const auto mark = p.mark();
    ASSERT_TRUE(p.tap(hinge.x, hinge.y));
    p.wait(0.25);
    EXPECT_THAT(soundsSince(mark), ElementsAre(c.answers, "amazing"));
    // The closed door's press opens the fridge (a green burst), the open door's shuts it (blue).
    const bool opens = std::string(c.answers) == "closedoor";
    EXPECT_THAT(burstsSince(mark), ElementsAre(opens ? "green" : "blue"));
    EXPECT_EQ(shown("opendoor"), opens);
  }
}

// The chilled flag outlives the scene, but every start of the scene clears it: a second pass
// through level 1 starts unchilled and the bowl goes into the fridge again.
TEST_F(Fridge, ASecondVisitStartsUnchilled) {
  playToOpenChilled();
  ASSERT_TRUE(chilled());
  ASSERT_TRUE(p.load("fridgescene"));
  EXPECT_FALSE(chilled());
  EXPECT_TRUE(shown("closedoor"));
  EXPECT_TRUE(hidden("opendoor"));
  EXPECT_TRUE(at(p, "bowl", kTableX, kTableY, 1e-5f));
  ASSERT_TRUE(press("closedoor"));
  EXPECT_TRUE(shown("Arrow1"));
  EXPECT_TRUE(buttonEnabled(p, "opendoor"));
  const auto mark = p.mark();
  ASSERT_TRUE(p.drag("bowl").to(1.5f, 0.8f));
  EXPECT_THAT(soundsSince(mark), ElementsAre("click", "rbest"));
}

// The cold shows on the dough once the clock has run down: frost over the dough and a little mist
// drifting above it, hidden until then. Both go with the bowl, frost between the dough and the
// bowl's front, mist in front, at rest and while carried.
TEST_F(Fridge, TheChilledDoughShowsFrostAndMistAfterTheClock) {
  for (const char* cold : {"frost", "mist"}) EXPECT_TRUE(hidden(cold)) << cold;
  ASSERT_TRUE(press("closedoor"));
  ASSERT_TRUE(p.drag("bowl").to(1.5f, 0.8f));
  p.wait(1.5);
  ASSERT_TRUE(press("opendoor"));
  ASSERT_TRUE(p.waitUntil([&] { return p.played("clocksound"); }, 2.0));
  p.wait(5.0);
  for (const char* cold : {"frost", "mist"}) EXPECT_TRUE(hidden(cold)) << cold;
  ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 15.0));
  for (const char* cold : {"frost", "mist"}) EXPECT_TRUE(shown(cold)) << cold;
  const float mistY = where(p, "mist").y;
  p.wait(0.8);
  EXPECT_GT(where(p, "mist").y, mistY + 0.03f);  // the mist drifts
  auto order = [&](const char* name) { return p.object(name)->require<Sprite>().sortingOrder; };
  auto layered = [&] {
    return order("material") < order("frost") && order("frost") < order("bfront") &&
           order("bfront") < order("mist");
  };
  EXPECT_TRUE(layered());
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "clock", 11.0f, 0.653393f, 1e-3f); }, 3.0));
  p.frame();
  ASSERT_TRUE(press("closedoor"));
  ASSERT_TRUE(p.press("bowl"));
  ASSERT_TRUE(p.moveTo(-0.9f, 0.6f, 0.4));
  EXPECT_TRUE(layered());
  EXPECT_GT(order("bowl"), order("closedoor"));
  EXPECT_NEAR(where(p, "frost").x, where(p, "bowl").x, 1e-4f);
  ASSERT_TRUE(p.release());
}

// A child who opens the door the moment the clock has run down sees the bowl at once: the clock,
// still on its way out, is put away, and the arrow moves from the door to the bowl then, once,
// rather than when the clock would have arrived.
TEST_F(Fridge, TheDoorOpenedAsTheClockLeavesShowsTheBowlAndItsArrowAtOnce) {
  ASSERT_TRUE(press("closedoor"));
  ASSERT_TRUE(p.drag("bowl").to(1.5f, 0.8f));
  p.wait(1.5);
  ASSERT_TRUE(press("opendoor"));
  ASSERT_TRUE(p.waitUntil([&] { return chilled(); }, 20.0));
  p.wait(0.1);
  const auto mark = p.mark();
  ASSERT_TRUE(p.tap("closedoor"));
  ASSERT_TRUE(p.waitUntil([&] { return shown("opendoor"); }, 0.5));
  EXPECT_TRUE(at(p, "clock", 11.0f, 0.653393f, 1e-4f));
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_NEAR(where(p, "Arrow").x, 1.84f, 1e-4f);
  EXPECT_EQ(logsSince(mark, "in down arrow"), 1);
  p.wait(2.5);  // longer than the clock's way out
  EXPECT_TRUE(at(p, "clock", 11.0f, 0.653393f, 1e-4f));
  EXPECT_NEAR(where(p, "Arrow").x, 1.84f, 1e-4f);
  EXPECT_EQ(logsSince(mark, "in down arrow"), 1);
  // Taken off the shelf, the bowl's arrow goes and stays gone.
  ASSERT_TRUE(p.press("bowl"));
  p.wait(1.0);
  EXPECT_TRUE(hidden("Arrow"));
  ASSERT_TRUE(p.moveTo(-2.0f, -1.2f, 0.5));
  ASSERT_TRUE(p.release());
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

}  // namespace
}  // namespace bake
