// The home button of the ten stations: held for one second it goes back to the level selection;
// anything shorter, or a finger that slides off, leaves the child where they are. It is a plain
// collider the pointer reaches, in a corner that nothing the station's play needs ever shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "scenes/level_scripts.hpp"
#include "scenes/scene_checks.hpp"
#include "toolkit/home_hold_button.hpp"
#include "toolkit/touch_button.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

const char* const kStations[] = {"donutmixing",     "fridgescene", "donutcutting", "donutbaking",
                                 "donutdecoration", "cupmixing",   "mouldingcup",  "cupbaking",
                                 "cupdecoration",   "cashcounter"};

// Loads a station and lets its opening play: the two stations that open behind the loading
// panel until the panel has gone.
void openStation(TestPlayer& p, const std::string& station) {
  ASSERT_TRUE(p.load(station));
  ASSERT_NE(p.object("home"), nullptr) << station << " has no home button";
  if (p.object("Loading")) {
    ASSERT_TRUE(p.waitUntil([&] { return p.find("Loading") == nullptr; }, 10.0));
  }
  p.wait(0.5);
}

std::string sceneOf(TestPlayer& p) {
  return p.engine().sceneName();
}

TEST(HomeButton, HeldForOneSecondInEveryStationGoesBackToTheLevelSelection) {
  for (const char* station : kStations) {
    SCOPED_TRACE(station);
    TestPlayer p;
    openStation(p, station);
    const std::size_t mark = p.mark();
    ASSERT_TRUE(p.press("home"));
    p.wait(0.95);
    EXPECT_EQ(sceneOf(p), station);
    EXPECT_GE(p.object("home")->get<HomeHoldButton>()->litSegments(), 22);
    p.wait(0.05);
    EXPECT_EQ(sceneOf(p), "selection");
    EXPECT_EQ(traceSince(p, mark, "scene", "name"), std::vector<std::string>{"selection"});
    // A scene load like any other: nothing is saved on the way.
    EXPECT_TRUE(traceSince(p, mark, "setting", "key").empty());
    EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
  }
}

// What a child's hand does by chance: a short press, a longer one let go just before the second,
// a finger that slides off the button (and stays down). None of them leaves the station.
TEST(HomeButton, ShortPressesAndSlidesOffLeaveEveryStationAsItWas) {
  struct Gesture {
    const char* what;
    std::function<void(TestPlayer&)> play;
  };
  const Gesture gestures[] = {
      {"a press of 0.5 s",
       [](TestPlayer& p) {
         p.press("home");
         p.wait(0.5);
         p.release();
       }},
      {"a press let go at 0.9 s",
       [](TestPlayer& p) {
         p.press("home");
         p.wait(0.9);
         p.release();
       }},
      {"a finger sliding off after 0.4 s and held on 1.5 s more",
       [](TestPlayer& p) {
         p.press("home");
         p.wait(0.4);
         const Vec3 at = p.find("home")->position();
         p.moveTo(at.x + (at.x < 0 ? 1.6f : -1.6f), at.y + (at.y > 0 ? -1.4f : 1.4f), 0.2);
         p.wait(1.5);
         p.release();
       }},
  };
  for (const char* station : kStations) {
    for (const Gesture& g : gestures) {
      SCOPED_TRACE(std::string(station) + ", " + g.what);
      TestPlayer p;
      openStation(p, station);
      const std::size_t mark = p.mark();
      g.play(p);
      p.wait(1.0);
      EXPECT_EQ(sceneOf(p), station);
      EXPECT_TRUE(traceSince(p, mark, "scene", "name").empty());
      EXPECT_EQ(p.object("home")->get<HomeHoldButton>()->litSegments(), 0);
    }
  }
}

// A short tap, the way a child tries any button: in every station the ring fills half way and
// runs back, to show that the button must be held, and the station stays.
TEST(HomeButton, AShortTapInEveryStationShowsTheRingAsAHint) {
  for (const char* station : kStations) {
    SCOPED_TRACE(station);
    TestPlayer p;
    openStation(p, station);
    ASSERT_TRUE(p.tap("home"));
    int most = 0;
    for (int frame = 0; frame < 60; ++frame) {
      p.frame();
      most = std::max(most, p.object("home")->get<HomeHoldButton>()->litSegments());
    }
    EXPECT_GE(most, 8);
    EXPECT_EQ(p.object("home")->get<HomeHoldButton>()->litSegments(), 0);
    EXPECT_EQ(sceneOf(p), station);
  }
}

// Leaving a decoration station after every choice but before its Next button unlocks nothing:
// the level selection shows the next level still locked and the saved progress is untouched.
TEST(HomeButton, LeavingADecorationStationEarlyUnlocksNothing) {
  struct Case {
    const char* station;
    std::vector<const char*> taps;
    const char* key;
    const char* lock;
  };
  const Case cases[] = {
      {"donutdecoration",
       {"btn1", "sauce2", "btn2", "sprinkle4", "btn3", "fruite1"},
       "level2_saves",
       "l2d"},
      {"cupdecoration",
       {"btn3", "cream6", "btn1", "fruit2", "btn4", "sprinkle3"},
       "level3_saves",
       "l3d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station);
    TestPlayer p;
    openStation(p, c.station);
    for (const char* name : c.taps) {
      ASSERT_TRUE(p.tap(name));
      p.wait(0.6);
    }
    p.wait(2.5);
    ASSERT_NE(p.find("Next"), nullptr);
    ASSERT_TRUE(p.press("home"));
    p.wait(1.0);
    ASSERT_EQ(sceneOf(p), "selection");
    p.wait(0.5);
    EXPECT_EQ(p.count("setting"), 0);
    EXPECT_FALSE(fs::exists(p.dataFolder() / "settings.json"));
    EXPECT_EQ(alphaOf(p, c.lock), 1.0f) << "the next level should still be locked";
  }
}

// Where a station opens behind its full-screen loading panel, the button is not drawn over the
// panel and takes no press until the panel has gone.
TEST(HomeButton, StaysHiddenUnderTheLoadingPanel) {
  for (const char* station : {"donutcutting", "cupbaking"}) {
    SCOPED_TRACE(station);
    TestPlayer p;
    ASSERT_TRUE(p.load(station));
    ASSERT_NE(p.find("Loading"), nullptr);
    EXPECT_EQ(alphaOf(p, "home"), 0.0f);
    EXPECT_EQ(alphaOf(p, "home_ring"), 0.0f);
    const Vec3 at = p.object("home")->position();
    ASSERT_TRUE(p.press(at.x, at.y));
    p.wait(1.5);
    p.release();
    EXPECT_EQ(sceneOf(p), station);
    ASSERT_TRUE(p.waitUntil([&] { return p.find("Loading") == nullptr; }, 10.0));
    p.frame();
    EXPECT_EQ(alphaOf(p, "home"), 1.0f);
    EXPECT_EQ(alphaOf(p, "home_ring"), 1.0f);
    ASSERT_TRUE(p.press("home"));
    p.wait(1.0);
    EXPECT_EQ(sceneOf(p), "selection");
  }
}

// Whether a collider is one the play uses: a live touch button's, a draggable object's, or a
// trigger that meets what the child carries. A finished object flying out of the scene with its
// buttons off (the beater after beating) takes no part.
bool takesPart(const GameObject& o, const BoxCollider& collider) {
  if (collider.isTrigger) return true;
  for (const auto& c : o.components()) {
    if (c->removed() || !c->enabled()) continue;
    if (dynamic_cast<const TouchButton*>(c.get()) || dynamic_cast<const DragFrame*>(c.get()))
      return true;
  }
  return false;
}

// The three level scripts, played frame by frame as a child plays them: in every frame of every
// station, no collider the play uses (a button, a dragged object, the flying Next button, a drop
// trigger) shares the home button's box, and no press of the scripts lands on it.
TEST(HomeButton, NothingThePlayNeedsEverSharesItsCorner) {
  TestPlayer p;
  std::set<std::string> stationsSeen;
  std::set<std::string> problems;
  auto check = [&] {
    Engine& e = p.engine();
    GameObject* home = e.scene().find("home");
    if (!home || !home->get<HomeHoldButton>()) return;  // the party's own home button is a tap
    stationsSeen.insert(e.sceneName());
    const auto* pointer = e.findSystem<PointerSystem>();
    if (pointer && pointer->pressedObject() == home)
      problems.insert(e.sceneName() + ": the script pressed the home button");
    const auto* box = home->get<BoxCollider>();
    if (!box || !box->enabled()) return;
    e.scene().forEachActive([&](GameObject& o) {
      if (&o == home || o.isDescendantOf(*home)) return;
      for (const BoxCollider* other : o.getAll<BoxCollider>())
        if (other->enabled() && takesPart(o, *other) && other->overlaps(*box))
          problems.insert(e.sceneName() + ": \"" + o.name() + "\" overlaps the home button");
    });
  };
  playLevels(p, [&](const char*, int) { check(); });
  EXPECT_EQ(stationsSeen, std::set<std::string>(std::begin(kStations), std::end(kStations)));
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace bake
