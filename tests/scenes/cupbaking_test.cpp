// The cupcake baking station played as a child would: the loading panel, the oven door tapped
// open, the raw tray carried in, the door shut, the on button, the countdown on the display, the
// door opened again, the baked tray carried out to the table and Next asking for the decoration
// station. Plus the countdown's ten values and its end, the door that stays dead while the oven
// is in use, which door takes a press where both lie, the drop areas' edges, releases outside
// them, the oven's light, and a second visit counting from 10 again.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "levels/cupcake/cupbaking.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/core/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kTableSpot{-3.269329f, -1.140024f};
constexpr Vec2 kRawInOven{1.656301f, -0.864849f};
constexpr Vec2 kRawDropped{1.71f, -2.05f};
constexpr Vec2 kBakedInOven{1.450671f, -0.9200239f};
constexpr Vec2 kNextShown{-2.4f, 1.55f};

// The cupcakes drawn on the baked tray, back row first.
constexpr const char* kBakedCupcakes[] = {"cupcake_back1",  "cupcake_back2",  "cupcake_back3",
                                          "cupcake_front1", "cupcake_front2", "cupcake_front3"};

class CupBaking : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("cupbaking")); }

  bool hasDrag(const std::string& name) {
    GameObject* o = p.object(name);
    return o && o->get<tray_drag>() != nullptr;
  }
  int order(const std::string& name) { return p.object(name)->require<Sprite>().sortingOrder; }
  int timecount() const { return GameManager::Instance().timecount; }
  std::string display() { return p.object("Text")->require<TextMesh>().text; }
  double now() { return p.engine().time().game; }

  // The arrow bobs down from (x, y): it is at x, between y - 0.2 and y.
  bool arrowAt(float x, float y) {
    const Vec3 a = where(p, "Arrow");
    return std::abs(a.x - x) < 1e-4f && a.y <= y + 1e-4f && a.y >= y - 0.2f - 1e-4f;
  }

  // The sound sources stopped since a mark in the trace, and the arrow's moves.
  std::vector<std::string> stopsSince(std::size_t mark) {
    return traceSince(p, mark, "sound_stop", "source");
  }
  int arrowMovesSince(std::size_t mark) { return logsSince(mark, "in down arrow"); }

  // The roads through the station, each from where the last one ends.
  void openTheOven() { ASSERT_TRUE(press("door")); }
  void putTheTrayIn() {
    ASSERT_TRUE(carry(p, "tray", {{-1.5f, -1.0f}, {1.5f, -1.0f}}));
    ASSERT_TRUE(p.release());
    p.wait(1.5);  // it glides onto the rack
  }
  void shutTheOven() { ASSERT_TRUE(press("opendoor")); }
  void bake() {
    ASSERT_TRUE(press("btnon"));
    ASSERT_TRUE(p.waitUntil([&] { return timecount() < 0; }, 11.0));
  }
  void playToBaked() {
    openTheOven();
    putTheTrayIn();
    shutTheOven();
    bake();
  }
  void playToOpenBaked() {
    playToBaked();
    ASSERT_TRUE(press("door"));
  }
};

TEST_F(CupBaking, OpensBehindTheLoadingPanelWhichFillsShowsInterstitialTwoAndGoes) {
  // The first frame: the panel is up and empty, the oven is shut beneath it.
  EXPECT_TRUE(p.object("Loading")->activeSelf());
  EXPECT_LT(p.object("fill")->require<ClippedSprite>().clip.w, 0.01f);
  EXPECT_EQ(timecount(), 10);
  EXPECT_THAT(soundsSince(0), ElementsAre("letsplay"));
  EXPECT_THAT(burstsSince(0), ElementsAre("green"));
  EXPECT_TRUE(shown("door"));
  EXPECT_TRUE(buttonEnabled(p, "door"));
  EXPECT_TRUE(colliderOn("door"));
  EXPECT_TRUE(hidden("opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "btnon"));
  EXPECT_TRUE(shown("btnon"));
  // The raw tray waits on the table with its cups of batter; the baked one is not to be seen.
  EXPECT_TRUE(at(p, "tray", kTableSpot.x, kTableSpot.y, 1e-5f));
  EXPECT_TRUE(p.object("rawtray")->activeInHierarchy());
  EXPECT_FALSE(hasDrag("tray"));
  EXPECT_TRUE(hidden("baked"));
  for (const char* cupcake : kBakedCupcakes) EXPECT_TRUE(hidden(cupcake)) << cupcake;
  EXPECT_FALSE(hasDrag("baked"));
  EXPECT_TRUE(hidden("glow"));
  // Next waits beyond the tallest screen.
  EXPECT_GT(where(p, "Next").y - 0.65f, 4.0f);
  // The arrow bobs where the scene put it, over the door.
  EXPECT_EQ(p.object("Arrow")->getAll<DownArrowEffect>().size(), 1u);
  EXPECT_TRUE(shown("Arrow"));
  const Vec3 a0 = where(p, "Arrow");
  p.wait(0.25);
  EXPECT_LT(where(p, "Arrow").y, a0.y);
  EXPECT_NEAR(where(p, "Arrow").x, a0.x, 1e-5f);
  // The tray takes no drag before the oven is open.
  ASSERT_TRUE(p.drag("tray").to(1.5f, -0.8f));
  EXPECT_TRUE(at(p, "tray", kTableSpot.x, kTableSpot.y, 1e-5f));

  // 0.3 of the bar a second from the load's own frame: past full after 10/3 s, and the end comes
  // on the next frame.
  ASSERT_TRUE(p.waitUntil([&] { return interstitials(p, 2) == 1; }, 5.0));
  EXPECT_NEAR(now(), 10.0 / 3.0 + kFrame, 0.04);
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  EXPECT_GT(p.object("fill")->require<ClippedSprite>().clip.w, 1.0f);
  EXPECT_EQ(p.object("tload")->getAll<ScaleBtnEffect>().size(), 1u);
  EXPECT_EQ(p.object("text")->getAll<ButtonEffect>().size(), 1u);
  p.wait(2.0);
  EXPECT_EQ(p.events("ad").size(), 1u);
  EXPECT_EQ(p.engine().sceneName(), "cupbaking");
  // Nothing moved on by itself.
  EXPECT_TRUE(shown("door"));
  EXPECT_EQ(timecount(), 10);
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

TEST_F(CupBaking, PlaysThroughFromThePanelToNext) {
  // Start -> Open, tray out: the door is tapped while the loading panel is still up.
  ASSERT_TRUE(p.object("Loading")->activeSelf());
  auto mark = p.mark();
  ASSERT_TRUE(press("door"));
  EXPECT_TRUE(p.object("Loading")->activeSelf());
  EXPECT_THAT(soundsSince(mark), Contains("amazing"));
  EXPECT_THAT(burstsSince(mark), ElementsAre("green"));
  EXPECT_TRUE(hidden("door"));
  EXPECT_FALSE(buttonEnabled(p, "door"));
  EXPECT_FALSE(colliderOn("door"));
  EXPECT_TRUE(shown("opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));  // live only once the tray is in
  EXPECT_TRUE(hasDrag("tray"));
  EXPECT_EQ(arrowMovesSince(mark), 1);
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(arrowAt(-3.12f, 0.4f));

  // The raw tray is picked up: the arrow points into the oven.
  mark = p.mark();
  ASSERT_TRUE(p.press("tray"));
  EXPECT_THAT(soundsSince(mark), ElementsAre("touch"));
  EXPECT_EQ(arrowMovesSince(mark), 1);
  EXPECT_TRUE(arrowAt(1.72f, 0.4f));
  const Vec3 grab = p.object("tray")->require<tray_drag>().grabOffset();
  ASSERT_TRUE(p.moveTo(-1.0f - grab.x, -1.0f - grab.y, 0.4));
  EXPECT_TRUE(hasDrag("tray"));
  EXPECT_TRUE(at(p, "tray", -1.0f, -1.0f, 1e-3f));

  // Open, tray out -> Tray in: over the oven it drops at once, the finger still down, onto the
  // oven's floor.
  mark = p.mark();
  ASSERT_TRUE(p.moveTo(0.5f - grab.x, -1.0f - grab.y, 0.0));
  EXPECT_THAT(soundsSince(mark), ElementsAre("rbest"));
  EXPECT_THAT(burstsSince(mark), ElementsAre("green"));
  EXPECT_TRUE(at(p, "tray", kRawDropped.x, kRawDropped.y, 1e-5f));
  EXPECT_FALSE(hasDrag("tray"));
  EXPECT_FALSE(hasCollider("tray"));
  EXPECT_TRUE(buttonEnabled(p, "opendoor"));
  EXPECT_EQ(arrowMovesSince(mark), 1);
  EXPECT_TRUE(arrowAt(4.08f, 0.43f));
  // It no longer follows the finger, and the release finds no drag.
  ASSERT_TRUE(p.moveTo(-3.0f, 2.0f, 0.1));
  EXPECT_TRUE(at(p, "tray", kRawDropped.x, kRawDropped.y, 1e-5f));
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_THAT(soundsSince(mark), IsEmpty());
  // It glides onto the rack once 0.4 s have passed, over 1 s.
  const double glide =
      0.1 + secondsUntil(
                p, [&] { return at(p, "tray", kRawInOven.x, kRawInOven.y, 1e-4f); }, 3);
  EXPECT_NEAR(glide, 1.4, 0.05);
  p.wait(0.3);
  EXPECT_TRUE(at(p, "tray", kRawInOven.x, kRawInOven.y, 1e-4f));

  // Tray in -> Ready: the open door is tapped; the on button goes live.
  mark = p.mark();
  ASSERT_TRUE(press("opendoor"));
  EXPECT_THAT(soundsSince(mark), Contains("amazing"));
  EXPECT_THAT(burstsSince(mark), ElementsAre("blue"));
  EXPECT_TRUE(shown("door"));
  EXPECT_TRUE(hidden("opendoor"));
  EXPECT_EQ(order("door"), 20);
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "door"));
  EXPECT_FALSE(colliderOn("door"));
  EXPECT_TRUE(buttonEnabled(p, "btnon"));
  EXPECT_EQ(arrowMovesSince(mark), 1);
  EXPECT_TRUE(arrowAt(2.87f, 1.78f));
  EXPECT_EQ(timecount(), 10);

  // Ready -> Baking: the on button starts the countdown at once, ticking; the oven glows.
  mark = p.mark();
  ASSERT_TRUE(press("btnon"));
  EXPECT_THAT(soundsSince(mark), Contains("clocksound"));
  EXPECT_TRUE(p.object("clocksound")->require<SoundSource>().isPlaying());
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_FALSE(buttonEnabled(p, "btnon"));
  EXPECT_EQ(arrowMovesSince(mark), 0);
  EXPECT_EQ(display(), " 9");
  EXPECT_EQ(timecount(), 9);
  EXPECT_GT(alphaOf(p, "glow"), 0.0f);
  EXPECT_FALSE(hasDrag("baked"));

  // Baking -> Baked, after the tick past " 0".
  ASSERT_TRUE(p.waitUntil([&] { return timecount() < 0; }, 11.0));
  EXPECT_EQ(timecount(), -1);
  EXPECT_EQ(display(), " 0");
  EXPECT_THAT(stopsSince(mark), ElementsAre("clocksound"));
  EXPECT_FALSE(p.object("clocksound")->require<SoundSource>().isPlaying());
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(arrowAt(1.44f, 0.37f));
  EXPECT_TRUE(hidden("btnon"));
  EXPECT_TRUE(buttonEnabled(p, "door"));
  EXPECT_TRUE(colliderOn("door"));
  // The raw cups are gone, the baked ones show, and their tray can be dragged already.
  EXPECT_FALSE(p.object("rawtray")->activeInHierarchy());
  EXPECT_TRUE(shown("baked"));
  for (const char* cupcake : kBakedCupcakes) EXPECT_TRUE(shown(cupcake)) << cupcake;
  EXPECT_TRUE(at(p, "baked", kBakedInOven.x, kBakedInOven.y, 1e-5f));
  EXPECT_TRUE(hasDrag("baked"));
  p.frame();
  EXPECT_TRUE(hidden("glow"));

  // Baked -> Open, baked: the door is tapped again; the arrow stays on it and no new drag comes.
  mark = p.mark();
  ASSERT_TRUE(press("door"));
  EXPECT_THAT(soundsSince(mark), Contains("amazing"));
  EXPECT_THAT(burstsSince(mark), ElementsAre("green"));
  EXPECT_TRUE(hidden("door"));
  EXPECT_FALSE(buttonEnabled(p, "door"));
  EXPECT_FALSE(colliderOn("door"));
  EXPECT_TRUE(shown("opendoor"));
  EXPECT_FALSE(buttonEnabled(p, "opendoor"));
  EXPECT_EQ(arrowMovesSince(mark), 0);
  EXPECT_TRUE(arrowAt(1.44f, 0.37f));
  EXPECT_FALSE(hasDrag("tray"));

  // The baked tray is picked up: drawn in front of everything, the arrow points at the table.
  mark = p.mark();
  ASSERT_TRUE(p.press("baked"));
  EXPECT_THAT(soundsSince(mark), ElementsAre("touch"));
  EXPECT_EQ(order("baked"), 100);
  EXPECT_EQ(arrowMovesSince(mark), 1);
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(arrowAt(-3.12f, 0.4f));
  p.frame();  // the cupcakes follow their tray's order
  EXPECT_GT(order("cupcake_back1"), 100);
  EXPECT_GT(order("cupcake_front1"), order("cupcake_back1"));
  const Vec3 bgrab = p.object("baked")->require<tray_drag>().grabOffset();
  ASSERT_TRUE(p.moveTo(-1.0f - bgrab.x, -0.8f - bgrab.y, 0.4));
  EXPECT_TRUE(hasDrag("baked"));
  EXPECT_EQ(order("baked"), 100);

  // Open, baked -> Done: over the table it drops at once, onto the tray's table spot.
  mark = p.mark();
  ASSERT_TRUE(p.moveTo(-2.0f - bgrab.x, -0.8f - bgrab.y, 0.0));
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_FALSE(hasDrag("baked"));
  EXPECT_FALSE(hasCollider("baked"));
  EXPECT_TRUE(at(p, "baked", kTableSpot.x, kTableSpot.y, 1e-5f));
  EXPECT_EQ(order("baked"), 100);
  EXPECT_THAT(burstsSince(mark), ElementsAre("d1", "d2"));
  EXPECT_EQ(arrowMovesSince(mark), 0);
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_THAT(soundsSince(mark), IsEmpty());
  EXPECT_TRUE(at(p, "baked", kTableSpot.x, kTableSpot.y, 1e-5f));

  // Next springs in after 0.5 s over 1 s and pulses; its tap opens the decoration station.
  const Vec3 nextAway = where(p, "Next");
  p.wait(0.45);
  EXPECT_EQ(where(p, "Next").y, nextAway.y);
  p.wait(1.1);
  EXPECT_TRUE(at(p, "Next", kNextShown.x, kNextShown.y, 1e-3f));
  EXPECT_EQ(p.object("Next")->getAll<ScaleBtnEffect>().size(), 1u);
  const float s0 = p.object("Next")->localScale().x;
  p.wait(0.2);
  EXPECT_NE(p.object("Next")->localScale().x, s0);
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
  mark = p.mark();
  ASSERT_TRUE(press("Next"));
  expectNextLoaded(p, mark, "cupdecoration");
  EXPECT_EQ(timecount(), -1);  // it outlives the scene until its next start
}

// The way-on check sees a load only where the next scene really loads: a broken next file is
// refused with an error naming it, and that is no load (the check then fails the station's test).
TEST(NextLoadCheck, ARefusedLoadOfABrokenNextSceneIsNoLoad) {
  const std::filesystem::path assets = fixtureFolder().parent_path().parent_path() / "assets";
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("bake-next-load-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "cupdecoration.json") << R"({"objects": [ {"name": 3} ]})";
  struct Case {
    const char* what;
    std::filesystem::path scenes;
    bool loads;
  };
  const Case cases[] = {{"the game's scenes", assets / "scenes", true},
                        {"a broken decoration station", folder, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetProcessState();
    TestPlayer p({.sceneFolder = c.scenes});
    ASSERT_TRUE(p.loadFile(assets / "scenes" / "cupbaking.json"));
    const std::size_t mark = p.mark();
    p.engine().send(p.object("Cupbaking")->require<cupbaking>(), "nextbtn");
    p.frames(2);
    const NextLoad next = nextLoadSince(p, mark, "cupdecoration");
    EXPECT_EQ(next.loaded, c.loads);
    EXPECT_EQ(next.errors.empty(), c.loads);
    for (const std::string& error : next.errors)
      EXPECT_NE(error.find("cupdecoration"), std::string::npos) << error;
  }
  resetProcessState();
  std::filesystem::remove_all(folder);
}

// The display counts " 9" to " 0", one value a second from the press of the on button; the tick
// after " 0" (10 s after the press) ends the baking, and nothing changes the display after that.
TEST_F(CupBaking, TheCountdownShowsTenValuesAndEndsTenSecondsAfterTheOnButton) {
  openTheOven();
  putTheTrayIn();
  shutTheOven();
  ASSERT_TRUE(p.tap("btnon"));
  // Each value the display takes, and when it first shows it.
  std::vector<std::string> values;
  std::vector<double> times;
  double bakedAt = -1.0;
  float dimmest = 1.0f, brightest = 0.0f;
  bool wasBaking = false;
  for (int frame = 0; frame < 60 * 14; ++frame) {
    p.frame();
    const std::string text = display();
    if (values.empty() ? text != "--" : text != values.back()) {
      values.push_back(text);
      times.push_back(now());
    }
    if (bakedAt < 0.0 && timecount() < 0) bakedAt = now();
    // The light, once the oven has been baking for a whole frame.
    const bool baking = timecount() >= 0 && timecount() <= 9;
    if (baking && wasBaking) {
      dimmest = std::min(dimmest, alphaOf(p, "glow"));
      brightest = std::max(brightest, alphaOf(p, "glow"));
    }
    wasBaking = baking;
  }
  EXPECT_THAT(values, ElementsAre(" 9", " 8", " 7", " 6", " 5", " 4", " 3", " 2", " 1", " 0"));
  ASSERT_EQ(times.size(), 10u);
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[0], static_cast<double>(i), 1.5 * kFrame) << values[i];
  ASSERT_GT(bakedAt, 0.0);
  EXPECT_NEAR(bakedAt - times[0], 10.0, 1.5 * kFrame);
  // Long after the end: the count stays at -1 and the display at " 0"; the ticking started once
  // and stopped once.
  EXPECT_EQ(timecount(), -1);
  EXPECT_EQ(display(), " 0");
  const auto clips = p.sounds();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "clocksound"), 1);
  int stops = 0;
  for (const auto& e : p.events("sound_stop")) stops += e["source"] == "clocksound";
  EXPECT_EQ(stops, 1);
  // The oven's light breathed softly while it baked, and is out now.
  EXPECT_NEAR(brightest, 1.0f, 1e-3f);
  EXPECT_LT(dimmest, 0.9f);
  EXPECT_GE(dimmest, oven_glow::kLowAlpha - 1e-3f);
  EXPECT_TRUE(hidden("glow"));
}

// The closed door takes no tap from its first opening until the baking ends, and the on button
// takes none but in the Ready state: a tap on either where it is dead changes nothing.
TEST_F(CupBaking, TheDoorIsDeadWhileTheOvenIsInUseAndTheOnButtonLiveOnlyWhenReady) {
  struct Case {
    const char* state;
    int stage;  // 0: start, 1: open, tray out, 2: tray in, 3: ready, 4: baking, 5: baked
    bool doorLive, onLive;
  };
  const Case cases[] = {{"start", 0, true, false},    {"open, tray out", 1, false, false},
                        {"tray in", 2, false, false}, {"ready", 3, false, true},
                        {"baking", 4, false, false},  {"baked", 5, true, false}};
  const Vec2 doorMiddle{1.55f, -1.6f};  // on the closed door, below the tray
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(p.load("cupbaking"));
    if (c.stage >= 1) openTheOven();
    if (c.stage >= 2) putTheTrayIn();
    if (c.stage >= 3) shutTheOven();
    if (c.stage == 4) {
      ASSERT_TRUE(press("btnon"));
      // Just after a tick, so that the next one comes only after both taps.
      ASSERT_TRUE(p.waitUntil([&] { return timecount() == 6; }, 4.0));
    }
    if (c.stage >= 5) bake();
    const int count = timecount();
    auto mark = p.mark();
    ASSERT_TRUE(p.tap(doorMiddle.x, doorMiddle.y));
    p.wait(0.25);
    const auto afterDoor = soundsSince(mark);
    EXPECT_EQ(std::count(afterDoor.begin(), afterDoor.end(), "amazing") == 1, c.doorLive)
        << ::testing::PrintToString(afterDoor);
    EXPECT_EQ(shown("opendoor"), c.doorLive || c.stage == 1 || c.stage == 2);
    if (c.doorLive) continue;  // the oven is open now
    mark = p.mark();
    ASSERT_TRUE(p.tap("btnon"));
    p.wait(0.25);
    const auto afterOn = soundsSince(mark);
    EXPECT_EQ(std::count(afterOn.begin(), afterOn.end(), "clocksound") == 1, c.onLive);
    EXPECT_EQ(timecount() != count, c.onLive);
  }
}

// The doors overlap along the hinge. Whichever has to take the press there is the live one: the
// closed door is nearer the camera, and its collider is off whenever the oven stands open.
TEST_F(CupBaking, WhereTheDoorsOverlapTheLiveDoorTakesThePress) {
  const Vec2 hinge{3.40f, -0.8f};
  struct Case {
    const char* state;
    int stage;            // 0: start, 1: open, tray out, 2: tray in, 3: baked
    const char* answers;  // the door whose message the tap sends, or none
  };
  const Case cases[] = {{"start", 0, "door"},
                        {"open, tray out", 1, nullptr},
                        {"tray in", 2, "opendoor"},
                        {"baked", 3, "door"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(p.load("cupbaking"));
    if (c.stage >= 1) openTheOven();
    if (c.stage >= 2) putTheTrayIn();
    if (c.stage >= 3) {
      shutTheOven();
      bake();
    }
    const auto mark = p.mark();
    ASSERT_TRUE(p.tap(hinge.x, hinge.y));
    p.wait(0.25);
    if (!c.answers) {
      EXPECT_THAT(soundsSince(mark), IsEmpty());
      EXPECT_TRUE(shown("opendoor"));
      continue;
    }
    EXPECT_THAT(soundsSince(mark), ElementsAre(c.answers, "amazing"));
    // The closed door's press opens the oven (a green burst), the open door's shuts it (blue).
    const bool opens = std::string(c.answers) == "door";
    EXPECT_THAT(burstsSince(mark), ElementsAre(opens ? "green" : "blue"));
    EXPECT_EQ(shown("opendoor"), opens);
  }
}

// The baked tray has its drag from the moment the baking ends. The closed door in front of it
// takes a press there and opens the oven; from that very frame the tray can be carried out.
TEST_F(CupBaking, TheBakedTrayCanBeCarriedOutAsSoonAsTheOvenOpensAfterBaking) {
  openTheOven();
  putTheTrayIn();
  shutTheOven();
  ASSERT_TRUE(press("btnon"));
  ASSERT_TRUE(p.waitUntil([&] { return timecount() == 0; }, 10.0));
  EXPECT_FALSE(hasDrag("baked"));
  ASSERT_TRUE(p.waitUntil([&] { return timecount() < 0; }, 1.1));
  EXPECT_TRUE(hasDrag("baked"));

  // Pressed through the closed door, the press is the door's: a drag from there moves nothing
  // (and, ending off the door, does not open it either); a tap opens the oven.
  auto mark = p.mark();
  ASSERT_TRUE(p.drag("baked").to(-3.0f, -0.8f));
  p.wait(0.25);
  EXPECT_TRUE(at(p, "baked", kBakedInOven.x, kBakedInOven.y, 1e-5f));
  EXPECT_THAT(soundsSince(mark), ElementsAre("door"));
  EXPECT_TRUE(hidden("opendoor"));
  mark = p.mark();
  ASSERT_TRUE(press("baked"));
  EXPECT_TRUE(at(p, "baked", kBakedInOven.x, kBakedInOven.y, 1e-5f));
  EXPECT_THAT(soundsSince(mark), ElementsAre("door", "amazing"));
  EXPECT_TRUE(shown("opendoor"));

  // At once, the tray comes out.
  mark = p.mark();
  ASSERT_TRUE(p.drag("baked").to(-3.0f, -0.8f));
  EXPECT_THAT(soundsSince(mark), ElementsAre("touch"));
  EXPECT_THAT(burstsSince(mark), ElementsAre("d1", "d2"));
  EXPECT_TRUE(at(p, "baked", kTableSpot.x, kTableSpot.y, 1e-5f));
}

// A tray is in its area only strictly inside it. A tray led onto the line of an edge and along it
// stays outside; one led along a line just inside drops. Each road keeps outside the area until
// it reaches the line, then runs along it; where the screen's rounding cannot put the tray
// exactly on a line it goes as near as it can from outside (within a millionth of a unit).
TEST_F(CupBaking, DropAreasAreOpenRectangles) {
  struct Case {
    const char* what;
    const char* tray;
    int axis;  // 0: the line is x = at, 1: y = at
    float at;
    float outside;               // the side of the line away from the area: +1 greater
    std::vector<Vec2> approach;  // tray positions on the way, all outside the area
    Vec2 along;                  // the stretch of the line walked: the other coordinate
    bool drops;
  };
  const Case cases[] = {
      {"oven, left edge", "tray", 0, -0.47f, -1, {}, {-1.0f, 0.3f}, false},
      {"oven, just inside the left edge", "tray", 0, -0.46f, -1, {}, {-1.0f, 0.3f}, true},
      {"oven, top edge", "tray", 1, 0.57f, 1, {}, {-3.0f, 3.0f}, false},
      {"oven, just below the top edge", "tray", 1, 0.56f, 1, {}, {-3.0f, 3.0f}, true},
      {"oven, bottom edge", "tray", 1, -2.04f, -1, {}, {-3.0f, 3.0f}, false},
      {"oven, right edge",
       "tray",
       0,
       3.52f,
       1,
       {{-3.27f, 1.5f}, {4.5f, 1.5f}},
       {1.0f, -2.5f},
       false},
      {"table, right edge", "baked", 0, -1.4f, 1, {}, {-0.9f, -1.5f}, false},
      {"table, just inside the right edge", "baked", 0, -1.41f, 1, {}, {-0.9f, -1.5f}, true},
      {"table, top edge", "baked", 1, 0.08f, 1, {}, {1.45f, -4.5f}, false},
      {"table, bottom edge", "baked", 1, -1.93f, -1, {}, {1.45f, -4.5f}, false},
      {"table, left edge", "baked", 0, -4.8f, -1, {{1.45f, 0.5f}}, {0.5f, -1.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(p.load("cupbaking"));
    const bool raw = std::string(c.tray) == "tray";
    if (raw) {
      openTheOven();
    } else {
      playToOpenBaked();
    }
    const auto mark = p.mark();
    const auto [line, lands] = pressForEdge(p, c.tray, c.axis, c.at, c.outside);
    if (!c.drops) {
      EXPECT_NEAR(lands, c.at, 1e-6f);
    }
    const Vec3 grab = p.object(c.tray)->require<tray_drag>().grabOffset();
    for (const Vec2 pt : c.approach) ASSERT_TRUE(p.moveTo(pt.x - grab.x, pt.y - grab.y, 0.3));
    for (float other : {c.along.x, c.along.y}) {
      const float o = other - (c.axis == 0 ? grab.y : grab.x);
      ASSERT_TRUE(c.axis == 0 ? p.moveTo(line, o, 0.3) : p.moveTo(o, line, 0.3));
      if (c.drops) continue;
      const Vec3 tray = where(p, c.tray);
      EXPECT_EQ(c.axis == 0 ? tray.x : tray.y, lands) << "the tray is not on the line";
    }
    EXPECT_EQ(hasDrag(c.tray), !c.drops);
    const auto sounds = soundsSince(mark);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "rbest") == 1, c.drops && raw);
    ASSERT_TRUE(p.release());
    EXPECT_EQ(soundsSince(mark).back() == "chun", !c.drops);
  }
}

// A release outside the drop area plays "chun", shows the pointer and puts the tray back at once
// (no glide) where it rests, with the arrow pointing as the state says; it can be carried again
// and drops then.
TEST_F(CupBaking, AReleaseOutsideTheAreaReturnsTheTrayAtOnce) {
  struct Case {
    const char* what;
    const char* tray;
    std::vector<Vec2> path;  // tray positions, all outside the area; released at the last
    Vec2 rest;
    Vec2 arrow;
    int restOrder;
    Vec2 dropAt;  // where a second carry drops it
  };
  const Case cases[] = {
      {"raw, high on the left",
       "tray",
       {{-4.5f, 2.0f}},
       kTableSpot,
       {-3.12f, 0.4f},
       8,
       {1.5f, -1.0f}},
      {"raw, low on the right",
       "tray",
       {{-3.0f, 2.2f}, {4.6f, 2.2f}, {4.6f, -2.5f}},
       kTableSpot,
       {-3.12f, 0.4f},
       8,
       {1.5f, -1.0f}},
      {"baked, just out of the oven",
       "baked",
       {{0.5f, 1.5f}},
       kBakedInOven,
       {1.14f, 1.21f},
       8,
       {-3.0f, -1.0f}},
      {"baked, under the table",
       "baked",
       {{-3.0f, -2.5f}},
       kBakedInOven,
       {1.14f, 1.21f},
       8,
       {-3.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(p.load("cupbaking"));
    const bool raw = std::string(c.tray) == "tray";
    if (raw) {
      openTheOven();
    } else {
      playToOpenBaked();
    }
    ASSERT_TRUE(p.press(c.tray));
    const Vec3 grab = p.object(c.tray)->require<tray_drag>().grabOffset();
    for (const Vec2 pt : c.path) ASSERT_TRUE(p.moveTo(pt.x - grab.x, pt.y - grab.y, 0.4));
    EXPECT_TRUE(at(p, c.tray, c.path.back().x, c.path.back().y, 1e-3f));
    p.frames(5);  // held still: the rules run every frame, and nothing drops
    EXPECT_TRUE(hasDrag(c.tray));
    p.engine().input().setCursorVisible(false);
    auto mark = p.mark();
    ASSERT_TRUE(p.release());
    // The same frame: back at its place, the arrow showing the way again.
    EXPECT_THAT(soundsSince(mark), ElementsAre("chun"));
    EXPECT_TRUE(p.engine().input().cursorVisible());
    EXPECT_TRUE(at(p, c.tray, c.rest.x, c.rest.y, 1e-5f));
    EXPECT_EQ(where(p, c.tray).z, 0.0f);
    EXPECT_EQ(arrowMovesSince(mark), 1);
    EXPECT_TRUE(shown("Arrow"));
    EXPECT_TRUE(arrowAt(c.arrow.x, c.arrow.y));
    EXPECT_EQ(order(raw ? "rawtray" : "baked"), c.restOrder);
    p.frame();
    if (!raw) {
      EXPECT_LT(order("cupcake_back1"), 20);  // behind the doors again
      EXPECT_GT(order("cupcake_back1"), c.restOrder);
    }
    p.wait(0.5);
    EXPECT_TRUE(at(p, c.tray, c.rest.x, c.rest.y, 1e-5f));  // and stays there
    EXPECT_TRUE(hasDrag(c.tray));
    mark = p.mark();
    ASSERT_TRUE(carry(p, c.tray, {c.dropAt}));
    EXPECT_FALSE(hasDrag(c.tray));
    if (raw) {
      EXPECT_THAT(burstsSince(mark), ElementsAre("green"));
    } else {
      EXPECT_THAT(burstsSince(mark), ElementsAre("d1", "d2"));
    }
  }
}

// The light is the oven's own: it shows while the count runs from 9 down to 0 and not before or
// after, whatever put the count there.
TEST_F(CupBaking, TheOvenGlowsOnlyWhileTheCountRunsFromNineToZero) {
  struct Case {
    int count;
    bool lit;
  };
  const Case cases[] = {{15, false}, {10, false}, {9, true},  {5, true},
                        {0, true},   {-1, false}, {-7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    GameManager::Instance().timecount = c.count;
    p.frames(2);
    EXPECT_EQ(alphaOf(p, "glow") > 0.0f, c.lit);
    if (c.lit) {
      EXPECT_GE(alphaOf(p, "glow"), oven_glow::kLowAlpha - 1e-3f);
    }
  }
}

// Every start of the scene sets the count to 10, whatever an earlier visit (or none) left: the
// tray goes in again and the countdown starts from " 9".
TEST_F(CupBaking, ASecondVisitCountsFromTenAgain) {
  struct Case {
    const char* before;
    bool playedThrough;
    int left;  // what the count is before the visit, if not played through
  };
  const Case cases[] = {
      {"a whole pass", true, 0}, {"a fresh run", false, 15}, {"left mid-way", false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    if (c.playedThrough) {
      ASSERT_TRUE(p.load("cupbaking"));
      playToOpenBaked();
      ASSERT_EQ(timecount(), -1);
    } else {
      GameManager::Instance().timecount = c.left;
    }
    ASSERT_TRUE(p.load("cupbaking"));
    EXPECT_EQ(timecount(), 10);
    EXPECT_TRUE(shown("door"));
    EXPECT_TRUE(hidden("baked"));
    EXPECT_TRUE(p.object("rawtray")->activeInHierarchy());
    openTheOven();
    EXPECT_TRUE(hasDrag("tray"));
    putTheTrayIn();
    shutTheOven();
    ASSERT_TRUE(press("btnon"));
    EXPECT_EQ(display(), " 9");
    EXPECT_EQ(timecount(), 9);
  }
}

}  // namespace
}  // namespace bake
