// The party scene played as a child would: the four treats carried to their characters in the
// fixed order, each eaten at the mouth with its cheer while the next one becomes the one to
// carry; treats let go anywhere else snapping home; a treat eaten while still held; the faces;
// the end with the banner and the home, rate and replay buttons flying in one after another; and
// where each button leads.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cue_checks.hpp"
#include "gate_checks.hpp"
#include "levels/shop/finalscene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 1.0f / 60.0f;

// One turn of the feeding, as the child sees it.
struct Turn {
  const char* treat;
  std::array<const char*, 4> layers;  // body, cream or sauce, sprinkles, fruit
  const char* eater;
  const char* look;  // the eater's waiting picture
  Vec2 home;
  Vec2 eatenAt;
  Vec2 pressArrow;
  Vec2 releaseArrow;
  const char* sound;
  const char* burst;
};
constexpr Turn kTurns[] = {
    {"cupo1",
     {"cupo1", "cone", "sprinklez", "fruitz"},
     "chracter1",
     "char_bear",
     {2.7f, -0.82f},
     {2.818045f, -0.09697253f},
     {2.94f, 0.74f},
     {2.92f, -0.02f},
     "hurrah",
     "blue"},
    {"cupo2",
     {"cupo2", "cone2", "sprinklez2", "fruitz2"},
     "chracter2",
     "char_bunny",
     {1.48f, -0.9f},
     {1.317688f, -0.2655065f},
     {1.4f, 0.48f},
     {1.54f, 0.11f},
     "rbest",
     "red"},
    {"donuto1",
     {"donuto1", "sauced1", "sprinklezd1", "fruitzd1"},
     "chracter3",
     "char_kitty",
     {-1.87f, -0.81f},
     {-1.641287f, -0.1459951f},
     {-1.53f, 0.48f},
     {-1.73f, 0.11f},
     "amazing",
     "yellow"},
    {"donuto2",
     {"donuto2", "sauced2", "sprinklezd2", "fruitzd2"},
     "chracter4",
     "char_puppy",
     {-2.94f, -0.82f},
     {-3.205602f, -0.2666627f},
     {-3.05f, 0.48f},
     {-2.92f, 0.11f},
     "didit",
     "green"},
};

// The end buttons: where they wait, where they land and when they set off after the last treat.
struct EndButton {
  const char* name;
  Vec2 landing;
  double delay;
};
constexpr EndButton kEndButtons[] = {
    {"home", {-1.443891f, -0.85f}, 0.5},
    {"rateus", {-0.01817775f, 0.22f}, 1.8},
    {"replay", {1.439309f, -0.85f}, 3.2},
};

class FinalScene : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("finalscene")); }

  bool hasDrag(const std::string& name) {
    GameObject* o = p.object(name);
    return o && o->get<final_drag>() != nullptr;
  }
  int order(const std::string& name) { return p.object(name)->require<Sprite>().sortingOrder; }
  std::string picture(const std::string& name) { return p.object(name)->require<Sprite>().sprite; }
  Vec3 scaleOf(const std::string& name) { return p.object(name)->localScale(); }
  double now() { return p.engine().time().game; }

  std::vector<int> layerOrders(const Turn& t) {
    std::vector<int> out;
    for (const char* layer : t.layers) out.push_back(order(layer));
    return out;
  }
  // The arrow bobs down from (x, y): it is at x, between y - 0.2 and y.
  bool arrowAt(Vec2 target) {
    const Vec3 a = where(p, "Arrow");
    return std::abs(a.x - target.x) < 1e-4f && a.y <= target.y + 1e-4f &&
           a.y >= target.y - 0.2f - 1e-4f;
  }
  int arrowMovesSince(std::size_t mark) { return logsSince(mark, "in down arrow"); }

  // Presses the treat where it is grabbed (its collider's centre) and leads the finger so that
  // the treat comes to (x, y); the finger stays down.
  bool carry(const std::string& treat, Vec2 to) {
    if (!p.press(treat)) return false;
    return p.moveTo(to.x, to.y, 0.4);
  }
  // A whole feeding: the treat dragged up to its eater's mouth and let go.
  void feed(const Turn& t) { ASSERT_TRUE(p.drag(t.treat).to(t.eatenAt.x, t.eatenAt.y + 0.3f)); }
  void feedAll() {
    for (const Turn& t : kTurns) {
      feed(t);
      ASSERT_FALSE(hasCollider(t.eater)) << t.treat << " was not eaten";
    }
  }
};

// A tap on the treat whose turn it is shows where it goes: it slides toward its eater and back,
// with the arrow over the eater, instead of the refusal; then it can be carried there.
TEST(FinalSceneCues, ATappedTreatSlidesTowardItsEaterAndBack) {
  TestPlayer p;
  ASSERT_TRUE(p.load("finalscene"));
  const Turn& t = kTurns[0];
  expectTapHint(p, t.treat, {t.pressArrow.x, t.pressArrow.y - 0.5f});
  EXPECT_NE(p.object(t.treat)->get<final_drag>(), nullptr);
}

TEST_F(FinalScene, StartsWithTheFirstCupToCarryAndOnlyTheBearHungry) {
  for (const Turn& t : kTurns) {
    SCOPED_TRACE(t.treat);
    EXPECT_TRUE(at(p, t.treat, t.home.x, t.home.y, 1e-5f));
    EXPECT_EQ(hasDrag(t.treat), t.treat == kTurns[0].treat);
    EXPECT_THAT(layerOrders(t), ElementsAre(9, 10, 11, 12));
    for (const char* layer : t.layers) EXPECT_EQ(alphaOf(p, layer), 1.0f) << layer;
    EXPECT_TRUE(hasCollider(t.eater));
    EXPECT_EQ(colliderOn(t.eater), t.eater == kTurns[0].eater);
    EXPECT_EQ(picture(t.eater), t.look);
    // Each character stands above its treat, in the frame.
    const Vec3 c = where(p, t.eater);
    EXPECT_NEAR(c.x, t.eatenAt.x, 1e-4f);
    EXPECT_GT(c.x, -5.33f + 0.8f);
    EXPECT_LT(c.x, 5.33f - 0.8f);
  }
  // The third cup's and donut's layers are there to be dressed, though never served.
  for (const char* layer : {"cone3", "sprinklez3", "fruitz3", "sauced3", "sprinklezd3", "fruitzd3"})
    EXPECT_NE(p.find(layer), nullptr) << layer;
  // The arrow bobs over the first cup.
  EXPECT_EQ(p.object("Arrow")->getAll<DownArrowEffect>().size(), 1u);
  EXPECT_EQ(alphaOf(p, "Arrow"), 1.0f);
  p.wait(0.25);
  EXPECT_TRUE(arrowAt(kTurns[0].releaseArrow));
  // The end buttons wait off the screen; the loading panel is not up and never fills.
  for (const EndButton& b : kEndButtons) {
    const Vec3 w = where(p, b.name);
    EXPECT_TRUE(std::abs(w.y) > 3.6f) << b.name;
  }
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  p.wait(5.0);
  EXPECT_TRUE(p.events("ad").empty());
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

TEST_F(FinalScene, TreatsAreFedInTheirFixedOrderEachByItsOwnCharacter) {
  for (std::size_t i = 0; i < std::size(kTurns); ++i) {
    const Turn& t = kTurns[i];
    SCOPED_TRACE(t.treat);
    // The treats whose turn has not come do not move, not even onto their own eater.
    for (std::size_t j = i + 1; j < std::size(kTurns); ++j) {
      const Turn& later = kTurns[j];
      ASSERT_TRUE(p.drag(later.treat).to(later.eatenAt.x, later.eatenAt.y + 0.3f));
      EXPECT_TRUE(at(p, later.treat, later.home.x, later.home.y, 1e-5f)) << later.treat;
      EXPECT_TRUE(hasCollider(later.eater));
    }
    // Carried to a character whose turn it is not, the treat is not eaten and goes home.
    const Turn& other = kTurns[(i + 1) % std::size(kTurns)];
    ASSERT_TRUE(carry(t.treat, {other.eatenAt.x, other.eatenAt.y + 0.3f}));
    p.frames(3);
    EXPECT_TRUE(hasDrag(t.treat));
    ASSERT_TRUE(p.release());
    EXPECT_TRUE(at(p, t.treat, t.home.x, t.home.y, 1e-5f));
    if (i + 1 < std::size(kTurns)) {
      EXPECT_TRUE(hasCollider(other.eater));
    }

    // Carried to its own character it is eaten the moment its box reaches the mouth.
    const float full = scaleOf(t.treat).x;
    const auto mark = p.mark();
    feed(t);
    EXPECT_TRUE(at(p, t.treat, t.eatenAt.x, t.eatenAt.y, 1e-5f));
    EXPECT_FALSE(hasDrag(t.treat));
    EXPECT_FALSE(hasCollider(t.eater));
    EXPECT_TRUE(soundedSince(p, mark, t.sound));
    EXPECT_TRUE(burstSince(p, mark, t.burst));
    const bool last = i + 1 == std::size(kTurns);
    if (!last) {
      const Turn& next = kTurns[i + 1];
      EXPECT_TRUE(hasDrag(next.treat));
      EXPECT_TRUE(colliderOn(next.eater));
      EXPECT_EQ(alphaOf(p, "Arrow"), 1.0f);
      p.wait(0.1);
      EXPECT_TRUE(arrowAt(next.releaseArrow));
    } else {
      EXPECT_EQ(alphaOf(p, "Arrow"), 0.0f);
    }
    // Each eater's collider goes on only in its turn.
    for (std::size_t j = i + 2; j < std::size(kTurns); ++j)
      EXPECT_FALSE(colliderOn(kTurns[j].eater)) << kTurns[j].eater;
    // It shrinks away at the mouth: after 0.2 s, over 2 s, evenly.
    double eatenAt = -1.0;
    for (const auto& e : p.since(mark))
      if (e["event"] == "sound" && e["clip"] == t.sound) eatenAt = e["t"];
    p.wait(eatenAt + 0.2 + 1.0 - now());
    EXPECT_NEAR(scaleOf(t.treat).x, full * 0.5f, 0.02f);
    p.wait(1.1);
    EXPECT_EQ(scaleOf(t.treat).x, 0.0f);
    EXPECT_EQ(scaleOf(t.treat).y, 0.0f);
    EXPECT_TRUE(at(p, t.treat, t.eatenAt.x, t.eatenAt.y, 1e-5f));
  }
  EXPECT_EQ(p.count("ad"), 1);
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

TEST_F(FinalScene, ATreatLetGoAnywhereButItsEaterSnapsHomeWithTheArrowOnIt) {
  const Turn& t = kTurns[0];
  const Vec2 elsewhere[] = {{0.0f, -2.0f}, {-4.5f, 2.5f}, {t.home.x + 0.6f, t.home.y}};
  for (int round = 0; round < 2; ++round) {  // a second carry works like the first
    for (const Vec2 spot : elsewhere) {
      SCOPED_TRACE(std::to_string(spot.x) + ", " + std::to_string(spot.y));
      auto mark = p.mark();
      ASSERT_TRUE(carry(t.treat, spot));
      // Held: the treat follows the finger in front of everything, and the arrow shows the bear.
      EXPECT_TRUE(at(p, t.treat, spot.x, spot.y, 0.02f));
      EXPECT_EQ(where(p, t.treat).z, 0.0f);
      EXPECT_THAT(layerOrders(t), ElementsAre(49, 50, 51, 52));
      EXPECT_EQ(alphaOf(p, "Arrow"), 1.0f);
      EXPECT_TRUE(arrowAt(t.pressArrow));
      EXPECT_THAT(traceSince(p, mark, "sound", "clip"), ElementsAre("touch"));
      EXPECT_EQ(arrowMovesSince(mark), 1);
      mark = p.mark();
      ASSERT_TRUE(p.release());
      // Let go: at once back home, behind again, and the arrow points at it.
      EXPECT_TRUE(at(p, t.treat, t.home.x, t.home.y, 1e-5f));
      EXPECT_THAT(layerOrders(t), ElementsAre(9, 10, 11, 12));
      EXPECT_TRUE(arrowAt(t.releaseArrow));
      EXPECT_EQ(alphaOf(p, "Arrow"), 1.0f);
      EXPECT_THAT(traceSince(p, mark, "sound", "clip"), ElementsAre("chun"));
      EXPECT_EQ(arrowMovesSince(mark), 1);
      EXPECT_TRUE(hasDrag(t.treat));
      EXPECT_TRUE(colliderOn(t.eater));
    }
  }
  // The treat keeps its grab point under the finger: grabbed off centre it does not jump.
  const Vec3 home = where(p, t.treat);
  ASSERT_TRUE(p.press(t.home.x + 0.3f, t.home.y - 0.3f));
  ASSERT_TRUE(p.moveTo(t.home.x + 0.3f - 1.0f, t.home.y - 0.3f - 0.5f, 0.3));
  EXPECT_TRUE(at(p, t.treat, home.x - 1.0f, home.y - 0.5f, 0.02f));
  ASSERT_TRUE(p.release());
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

TEST_F(FinalScene, ATreatReachingItsEaterWhileHeldIsEatenAndFollowsNoMore) {
  for (const Turn& t : kTurns) {
    SCOPED_TRACE(t.treat);
    const auto mark = p.mark();
    ASSERT_TRUE(carry(t.treat, {t.eatenAt.x, t.eatenAt.y + 0.3f}));
    EXPECT_TRUE(at(p, t.treat, t.eatenAt.x, t.eatenAt.y, 1e-5f));
    // The finger goes on moving, still down: the treat stays at the mouth.
    ASSERT_TRUE(p.moveTo(0.0f, -2.5f, 0.3));
    EXPECT_TRUE(at(p, t.treat, t.eatenAt.x, t.eatenAt.y, 1e-5f));
    // The release finds no drag: no "chun", no arrow move, the treat is not sent home.
    const auto held = p.mark();
    ASSERT_TRUE(p.release());
    p.frame();
    EXPECT_THAT(traceSince(p, held, "sound", "clip"), IsEmpty());
    EXPECT_EQ(arrowMovesSince(held), 0);
    EXPECT_TRUE(at(p, t.treat, t.eatenAt.x, t.eatenAt.y, 1e-5f));
    // The press and every eaten treat but the last point the arrow somewhere new.
    EXPECT_EQ(arrowMovesSince(mark), t.sound == std::string("didit") ? 1 : 2);
  }
}

TEST_F(FinalScene, EachCharacterOpensWideForItsTreatAndIsHappyAfterEating) {
  for (const Turn& t : kTurns) {
    SCOPED_TRACE(t.treat);
    const std::string look = t.look;
    EXPECT_EQ(picture(t.eater), look);
    ASSERT_TRUE(carry(t.treat, {t.home.x, t.home.y + 0.15f}));
    p.frame();
    EXPECT_EQ(picture(t.eater), look + "_eat");
    ASSERT_TRUE(p.release());
    p.frame();
    EXPECT_EQ(picture(t.eater), look);
    feed(t);
    p.frame();
    EXPECT_EQ(picture(t.eater), look + "_yum");
    p.wait(3.0);
    EXPECT_EQ(picture(t.eater), look + "_yum");
  }
}

TEST_F(FinalScene, AfterTheLastTreatTheBannerShowsAndTheButtonsArriveOneAfterAnother) {
  for (std::size_t i = 0; i + 1 < std::size(kTurns); ++i) feed(kTurns[i]);
  std::vector<Vec3> waiting;
  for (const EndButton& b : kEndButtons) waiting.push_back(where(p, b.name));
  const auto mark = p.mark();
  // The last donut, eaten while the finger is still on it.
  const Turn& last = kTurns[3];
  ASSERT_TRUE(carry(last.treat, {last.eatenAt.x, last.eatenAt.y + 0.3f}));
  std::vector<nlohmann::json> ads;
  for (const auto& e : p.since(mark))
    if (e["event"] == "ad") ads.push_back(e);
  ASSERT_EQ(ads.size(), 1u);
  const double t0 = ads[0]["t"];  // the moment it was eaten
  EXPECT_EQ(ads[0]["call"], "banner");
  EXPECT_EQ(ads[0]["placement"], 0);
  EXPECT_TRUE(burstSince(p, mark, "d3"));
  EXPECT_TRUE(burstSince(p, mark, "d4"));
  EXPECT_TRUE(soundedSince(p, mark, "didit"));
  EXPECT_TRUE(burstSince(p, mark, "green"));
  EXPECT_EQ(alphaOf(p, "Arrow"), 0.0f);
  ASSERT_TRUE(p.release());

  for (std::size_t i = 0; i < std::size(kEndButtons); ++i) {
    const EndButton& b = kEndButtons[i];
    SCOPED_TRACE(b.name);
    EXPECT_EQ(p.object(b.name)->getAll<ScaleBtnEffect>().size(), 1u);
    // It sets off when its delay is over...
    const double left = secondsUntil(
        p, [&] { return where(p, b.name).y != waiting[i].y; }, 5.0);
    EXPECT_NEAR(t0 + b.delay, now(), 2.5 * kFrame) << left;
    // ...and lands a second later, where it stays (its pulse is in its scale).
    p.wait(t0 + b.delay + 1.0 + 2 * kFrame - now());
    EXPECT_TRUE(at(p, b.name, b.landing.x, b.landing.y, 1e-4f));
  }
  p.wait(1.0);
  for (const EndButton& b : kEndButtons) {
    EXPECT_TRUE(at(p, b.name, b.landing.x, b.landing.y, 1e-4f)) << b.name;
    // Big enough for a small finger, and inside the frame.
    const Vec3 size = p.object(b.name)->require<BoxCollider>().size;
    EXPECT_GE(size.x, 0.8f);
    EXPECT_GE(size.y, 0.8f);
    EXPECT_TRUE(buttonEnabled(p, b.name));
  }
  EXPECT_EQ(p.count("ad"), 1);  // the banner is not hidden here
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

TEST_F(FinalScene, TheEndButtonsLeadHomeToTheStoreAndBackToTheLevels) {
  feedAll();
  p.wait(4.5);
  // Rate: the store page of the scene's application id, and the party stays.
  const std::string id = p.find("Finalscene")->require<finalscene>().rateUsLink;
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(p.tap("rateus"));
  p.wait(0.5);
  EXPECT_EQ(p.count("store"), 0);  // not before a grown-up has answered
  ASSERT_TRUE(answerGate(p));
  const auto stores = p.events("store");
  ASSERT_EQ(stores.size(), 1u);
  const std::string url = stores[0]["url"];
  EXPECT_NE(url.find("id=" + id), std::string::npos) << url;
  EXPECT_EQ(p.engine().sceneName(), "finalscene");

  struct Road {
    const char* button;
    const char* scene;
  };
  for (const Road road : {Road{"home", "mainmenu"}, Road{"replay", "selection"}}) {
    SCOPED_TRACE(road.button);
    ASSERT_TRUE(p.load("finalscene"));
    feedAll();
    p.wait(4.5);
    ASSERT_TRUE(p.tap(road.button));
    ASSERT_TRUE(p.waitUntil([&] { return p.engine().sceneName() != "finalscene"; }, 2.0));
    EXPECT_EQ(p.engine().sceneName(), road.scene);
  }
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

// A hurried child at the end: rate, and home or replay tapped right behind it, before the
// question has come up. The question stays until it is answered; only then do home and replay
// lead on, once.
TEST_F(FinalScene, HomeOrReplayTappedRightBehindRateWaitForTheQuestion) {
  struct Road {
    const char* button;
    const char* scene;
  };
  for (const Road road : {Road{"home", "mainmenu"}, Road{"replay", "selection"}}) {
    for (const double behind : {0.03, 0.06}) {
      SCOPED_TRACE(std::string(road.button) + " " + std::to_string(behind) + " s behind rate");
      ASSERT_TRUE(p.load("finalscene"));
      feedAll();
      p.wait(4.5);
      const auto mark = p.mark();
      ASSERT_TRUE(p.tap("rateus"));
      p.wait(behind);
      ASSERT_TRUE(p.tap(road.button));
      p.wait(0.5);
      EXPECT_EQ(p.engine().sceneName(), "finalscene");
      ASSERT_TRUE(p.find("gate")) << "the question did not stay";
      ASSERT_TRUE(answerGate(p));
      EXPECT_EQ(traceSince(p, mark, "store", "url").size(), 1u);
      EXPECT_EQ(gateStatesSince(p, mark), (std::vector<std::string>{"open", "passed"}));
      const auto loads = p.mark();
      ASSERT_TRUE(p.tap(road.button));
      ASSERT_TRUE(p.waitUntil([&] { return p.engine().sceneName() != "finalscene"; }, 2.0));
      EXPECT_EQ(p.engine().sceneName(), road.scene);
      p.wait(0.5);
      EXPECT_EQ(traceSince(p, loads, "scene", "name"), std::vector<std::string>{road.scene});
    }
  }
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

TEST_F(FinalScene, TheTreatsWearThisRunsDecorations) {
  GameManager& gm = GameManager::Instance();
  gm.saucel = 1;
  gm.fruitl = 4;
  gm.sprinklel = 3;
  gm.sauceld = 3;
  gm.fruitld = 2;
  gm.sprinkleld = 4;
  ASSERT_TRUE(p.load("finalscene"));
  for (const char* cream : {"cone", "cone2", "cone3"}) EXPECT_EQ(picture(cream), "green");
  for (const char* fruit : {"fruitz", "fruitz2", "fruitz3"})
    EXPECT_EQ(picture(fruit), "fruits (4)");
  for (const char* s : {"sprinklez", "sprinklez2", "sprinklez3"})
    EXPECT_EQ(picture(s), "sprinkle (5)");
  for (const char* sauce : {"sauced1", "sauced2", "sauced3"}) EXPECT_EQ(picture(sauce), "orange");
  for (const char* fruit : {"fruitzd1", "fruitzd2", "fruitzd3"})
    EXPECT_EQ(picture(fruit), "fruits (2)");
  for (const char* s : {"sprinklezd1", "sprinklezd2", "sprinklezd3"}) EXPECT_EQ(picture(s), "6");
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

}  // namespace
}  // namespace bake
