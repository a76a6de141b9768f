#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "toolkit/home_hold_button.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

constexpr const char* kAway = R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
  "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})";

// The fixture: a home button (scaled 2, so 2 x 2 units, at (-2, 1)) whose home is the scene
// "away", a table beside it to slide the finger to, and an inactive panel that hides the button
// while it shows.
class HomeHoldButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.loadText(kAway, "away"));
    ASSERT_TRUE(p.loadFile(toolkitFixture("home_hold")));
    p.frame();
    ASSERT_NE(p.find("home"), nullptr);
  }
  HomeHoldButton& home() { return *p.object("home")->get<HomeHoldButton>(); }
  bool stillHere() { return p.engine().sceneName() == "home_hold"; }
  float alphaOf(const std::string& name) { return p.object(name)->get<Sprite>()->color.a; }
  // How many ring segments are drawn (alpha 1), counted on the pictures themselves.
  int segmentsShown() {
    int n = 0;
    for (int i = 1; i <= home().ringSegments; ++i)
      if (alphaOf("home_ring_" + std::to_string(i)) == 1.0f) ++n;
    return n;
  }

  // A new hold goes home after its full second, not before.
  void expectAFullHoldGoesHome() {
    ASSERT_TRUE(p.press("home"));
    p.wait(0.9);
    EXPECT_TRUE(stillHere());
    p.wait(0.1);
    EXPECT_EQ(p.engine().sceneName(), "away");
  }

  TestPlayer p;
};

TEST_F(HomeHoldButtonTest, HoldingForOneSecondFillsTheRingStepByStepAndGoesHome) {
  EXPECT_EQ(alphaOf("home"), 1.0f);
  EXPECT_EQ(alphaOf("home_ring"), 1.0f);  // the empty track shows at rest
  EXPECT_EQ(segmentsShown(), 0);

  ASSERT_TRUE(p.press("home"));
  EXPECT_TRUE(home().holding());
  EXPECT_FLOAT_EQ(p.object("home")->localScale().x, 2.0f * home().pressedScale);
  std::vector<int> shown;
  for (int frame = 0; frame < 59; ++frame) {
    p.frame();
    shown.push_back(segmentsShown());
  }
  // 24 steps over 60 frames: the ring fills in order, never jumps back, and is full only at the
  // end; half of it shows half way.
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << i;
  EXPECT_EQ(shown[29], 12);
  EXPECT_LT(shown.back(), 24);
  EXPECT_TRUE(stillHere());

  p.frame();  // one second of real time since the press
  EXPECT_EQ(p.engine().sceneName(), "away");
  EXPECT_EQ(p.events("scene").back()["name"], "away");
}

// A short tap shows the ring filling half way and running back, a hint that the button must be
// held; the scene stays, and a hold afterwards still takes its full second.
TEST_F(HomeHoldButtonTest, AShortTapShowsTheRingBrieflyAsAHint) {
  ASSERT_TRUE(p.tap("home"));
  EXPECT_TRUE(home().hinting());
  int most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    p.frame();
    most = std::max(most, segmentsShown());
  }
  EXPECT_GE(most, 8);
  EXPECT_LE(most, 12);
  EXPECT_EQ(segmentsShown(), 0);
  EXPECT_FALSE(home().hinting());
  EXPECT_TRUE(stillHere());
  expectAFullHoldGoesHome();
}

// Every way a press can end before its second is up leaves the scene where it is, and the ring
// runs back to empty; the next press must start the whole second again.
TEST_F(HomeHoldButtonTest, EndingThePressEarlyCancelsItAndTheRingEmpties) {
  struct Case {
    const char* what;
    std::function<void(TestPlayer&)> gesture;
  };
  const Case cases[] = {
      {"a short press", [](TestPlayer& q) { q.wait(0.5), q.release(); }},
      {"a release at 0.9 s", [](TestPlayer& q) { q.wait(0.9), q.release(); }},
      {"a slide off, still held",
       [](TestPlayer& q) {
         q.wait(0.3);
         q.moveTo("table", 0.2);
         q.wait(1.5);
       }},
      {"a slide off and back on",
       [](TestPlayer& q) {
         q.wait(0.3);
         q.moveTo("table", 0.2);
         q.moveTo("home", 0.2);
         q.wait(1.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(p.press("home"));
    c.gesture(p);
    EXPECT_FALSE(home().holding());
    EXPECT_TRUE(stillHere());
    EXPECT_FLOAT_EQ(p.object("home")->localScale().x, 2.0f);
    p.release();
    p.wait(0.3);
    EXPECT_EQ(segmentsShown(), 0);
    EXPECT_FLOAT_EQ(home().progress(), 0.0f);
    EXPECT_TRUE(stillHere());
  }
  // After all that, one real hold still goes home, after its full second.
  expectAFullHoldGoesHome();
}

TEST_F(HomeHoldButtonTest, TheRingRunsBackSmoothlyRatherThanAllAtOnce) {
  ASSERT_TRUE(p.press("home"));
  p.wait(0.8);
  ASSERT_TRUE(p.release());
  // Still about four fifths full in the frame of the release, and less, not empty, soon after.
  const int right = segmentsShown();
  EXPECT_GE(right, 18);
  p.frames(3);
  EXPECT_GT(segmentsShown(), 0);
  EXPECT_LT(segmentsShown(), right);
}

// A grown-up's gesture on the real clock: a stopped game clock does not hold it up.
TEST_F(HomeHoldButtonTest, GoesHomeWhileTheGameClockIsStopped) {
  p.engine().setTimeScale(0.0f);
  ASSERT_TRUE(p.press("home"));
  p.frames(30);
  EXPECT_EQ(segmentsShown(), 12);
  p.frames(30);
  EXPECT_EQ(p.engine().sceneName(), "away");
}

TEST_F(HomeHoldButtonTest, HidesAndTakesNoPressWhileThePanelShows) {
  // A hold under way when the panel comes is cancelled.
  ASSERT_TRUE(p.press("home"));
  p.wait(0.5);
  p.object("panel")->setActive(true);
  p.frame();
  EXPECT_FALSE(home().holding());
  EXPECT_TRUE(home().hidden());
  for (const char* part : {"home", "home_ring", "home_ring_1", "home_ring_24"}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(alphaOf(part), 0.0f);
  }
  EXPECT_FALSE(p.object("home")->get<BoxCollider>()->enabled());
  p.wait(1.0);
  p.release();
  EXPECT_TRUE(stillHere());

  // Pressing where it was starts nothing.
  ASSERT_TRUE(p.press(-2.0f, 1.0f));
  p.wait(1.5);
  EXPECT_FALSE(home().holding());
  EXPECT_TRUE(stillHere());
  p.release();

  // Once the panel goes, the button is back and works.
  p.object("panel")->setActive(false);
  p.frame();
  EXPECT_FALSE(home().hidden());
  EXPECT_EQ(alphaOf("home"), 1.0f);
  EXPECT_EQ(alphaOf("home_ring"), 1.0f);
  ASSERT_TRUE(p.press("home"));
  p.wait(1.0);
  EXPECT_EQ(p.engine().sceneName(), "away");
}

// A scene that starts with its panel up shows no button from the very first frame.
TEST(HomeHoldButton, StartsHiddenUnderAPanelThatIsAlreadyUp) {
  TestPlayer p;
  ASSERT_TRUE(p.loadText(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}]},
    {"name": "panel", "components": [{"type": "Sprite", "sprite": "fixture_square"}]},
    {"name": "home", "position": [0, 0, -8], "components": [
      {"type": "Sprite", "sprite": "btn_home_hold"}, {"type": "BoxCollider"},
      {"type": "HomeHoldButton", "hiddenWhile": "panel"}]}]})"));
  EXPECT_EQ(p.object("home")->get<Sprite>()->color.a, 0.0f);
  EXPECT_EQ(p.object("home_ring")->get<Sprite>()->color.a, 0.0f);
  EXPECT_FALSE(p.object("home")->get<BoxCollider>()->enabled());
}

TEST(HomeHoldButton, BadSettingsAreSceneFileErrorsNamingTheField) {
  struct Case {
    const char* settings;
    const char* problem;
  };
  const Case cases[] = {
      {R"("holdSeconds": 0)", "/holdSeconds: expected a time above 0 seconds"},
      {R"("holdSeconds": -1)", "/holdSeconds: expected a time above 0 seconds"},
      {R"("ringSegments": 8)", "/ringSegments: expected a whole number from 12 to 96"},
      {R"("ringSegments": 200)", "/ringSegments: expected a whole number from 12 to 96"},
      {R"("homeScene": "")", "/homeScene: expected the name of a scene"},
      {R"("pressedScale": 0)", "/pressedScale: expected a scale above 0"},
      {R"("hiddenWhile": "nobody")", "/hiddenWhile: no object named \"nobody\""},
      {R"("holdTime": 1)", "holdTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    TestPlayer p;
    const std::string scene = std::string(R"({"objects": [{"name": "home", "components": [
      {"type": "HomeHoldButton", )") +
                              c.settings + "}]}]}";
    EXPECT_FALSE(p.tryLoadText(scene, "bad"));
    EXPECT_TRUE(p.hasError(c.problem))
        << (p.logs(LogLevel::Error).empty() ? std::string("no error")
                                            : p.logs(LogLevel::Error).front());
  }
}

}  // namespace
}  // namespace bake::test
