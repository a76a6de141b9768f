/*
 * Plays scripts through the Harness on a real engine and checks what reaches the scene: which
 * object gets pointer events, on which frame and at which pixel. h.play runs a script to its end
 * and returns false on a runtime error, which h.player keeps; the tests then read the pointer
 * logs, the trace or the engine's clock. Within one Harness the engine and player carry on from
 * where the previous play stopped. Tests that expect a press to land call settle first, since a
 * new scene takes no press in its first moment.
 */
#include <gtest/gtest.h>

#include "harness.hpp"
#include "platform/physics/box_collider.hpp"

namespace bake::testing {
namespace {

// A 1 x 1 box at (-2, 0) whose collider is shifted up by 0.5, a plain box at (2, 1) drawn on top
// of a second box at the same place, and an inactive box.
const char* kObjects = R"(
  {"name": "a", "position": [-2, 0, 0], "components": [
     {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 0.2]}, {"type": "PointerLog"}]},
  {"name": "under", "position": [2, 1, 0], "components": [
     {"type": "Sprite", "sortingOrder": 1},
     {"type": "BoxCollider", "size": [1, 1, 0.2]}, {"type": "PointerLog"}]},
  {"name": "b", "position": [2, 1, 0], "components": [
     {"type": "Sprite", "sortingOrder": 5},
     {"type": "BoxCollider", "size": [1, 1, 0.2]}, {"type": "PointerLog"}]},
  {"name": "plain", "position": [0, -1, 0]},
  {"name": "hidden", "active": false, "components": [{"type": "BoxCollider"}]}
)";

// Both points are in screen pixels. At 120 pixels a unit the tolerance is under a ten-thousandth
// of a world unit, enough for float rounding between world and screen.
void expectAt(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// The object a stands at y 0, but its collider's centre is at (-2, 0.5), so the press must land on
// pixel (400, 420).
TEST(ScriptPlayer, TapPressesOnTheCollidersCentreAndReleasesOnTheNextFrame) {
  Harness h(kObjects);
  h.settle();
  // Read after settling, so the total at the end counts the script alone: two taps of two frames,
  // with no idle frame between or after them.
  const std::uint64_t settled = h.engine.time().frame;
  ASSERT_TRUE(h.play("tap a\ntap 2 1"));
  const auto& a = h.log("a").events;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].kind, "down");
  EXPECT_EQ(a[1].kind, "up");
  EXPECT_EQ(a[1].frame, a[0].frame + 1);
  expectAt(a[0].pointer, Harness::pixel(-2.0f, 0.5f));
  // The second tap starts on the frame after the first one's release, and goes to the object
  // drawn on top.
  const auto& b = h.log("b").events;
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].frame, a[1].frame + 1);
  EXPECT_TRUE(h.log("under").events.empty());
  EXPECT_EQ(h.engine.time().frame, settled + 4u);
}

// The object pressed keeps getting the drag events after the pointer has left it: the glide ends
// at x 0, while a reaches only to x -1.5.
TEST(ScriptPlayer, PressMoveReleaseGlidesOneStepAFrame) {
  Harness h(kObjects);
  h.settle();
  ASSERT_TRUE(h.play("press a\nmove 0 0.5 0.1\nrelease"));
  const auto& e = h.log("a").events;
  // Press, six glide frames (0.1 s at 60 frames a second), release.
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e.front().kind, "down");
  EXPECT_EQ(e.back().kind, "up");
  const Vec2 from = Harness::pixel(-2.0f, 0.5f);
  const Vec2 to = Harness::pixel(0.0f, 0.5f);
  // Glide frame k stands k/6 of the way: x is 440 at k 1, from 400 towards 640, and on the target
  // at k 6. The first step comes on the frame right after the press.
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(e[k].kind, "drag");
    EXPECT_EQ(e[k].frame, e[0].frame + static_cast<unsigned>(k));
    expectAt(e[k].pointer, from + (to - from) * (static_cast<float>(k) / 6.0f));
  }
  expectAt(e.back().pointer, to);
}

// Unlike separate press, move and release lines, a drag adds a frame at rest before letting go, so
// 0.05 s gives four drag events: three of glide and one held.
TEST(ScriptPlayer, DragPressesGlidesHoldsAFrameAndReleasesAtTheTarget) {
  Harness h(kObjects);
  h.settle();
  ASSERT_TRUE(h.play("drag a plain 0.05"));
  const auto& e = h.log("a").events;
  // Press, three glide frames, one frame held at the end, release.
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].kind, "down");
  expectAt(e[0].pointer, Harness::pixel(-2.0f, 0.5f));
  const Vec2 end = Harness::pixel(0.0f, -1.0f);  // no collider: the object's position
  expectAt(e[3].pointer, end);
  EXPECT_EQ(e[4].kind, "drag");
  expectAt(e[4].pointer, end);
  EXPECT_EQ(e[5].kind, "up");
  EXPECT_EQ(e[5].frame, e[0].frame + 5);
  expectAt(e[5].pointer, end);
}

// A wait is measured in game time, and wait 0 takes no frame at all.
TEST(ScriptPlayer, WaitLetsGameTimePass) {
  Harness h("");
  ASSERT_TRUE(h.play("wait 0.5\nwait 0"));
  EXPECT_EQ(h.engine.time().frame, 30u);
  EXPECT_NEAR(h.engine.time().game, 0.5, 1e-6);
  // Game time runs at a quarter of real speed: the wait takes four times as many frames.
  h.engine.setTimeScale(0.25f);
  ASSERT_TRUE(h.play("wait 0.5"));
  // Half a second of game time at quarter speed is 2 s of real time, or 120 frames, on top of the
  // 30 already played.
  EXPECT_EQ(h.engine.time().frame, 150u);
}

// Records what the back key does, frame by frame.
class BackLog : public Component {
 public:
  std::string_view typeName() const override { return "BackLog"; }
  // Both key edges are read every frame and each lasts one frame, so a press leaves one entry
  // however long the key is held.
  void update() override {
    const Input& in = engine().input();
    if (in.backWentDown()) downs.push_back(engine().time().frame);
    if (in.backWentUp()) ups.push_back(engine().time().frame);
  }
  std::vector<std::uint64_t> downs, ups;
};

TEST(ScriptPlayer, BackKeyGoesDownAndComesUp) {
  Harness h("");
  // Added directly to the scene, because the harness does not register BackLog for use in scene
  // text.
  BackLog& keys = h.engine.scene().create("keys").add<BackLog>();
  ASSERT_TRUE(h.play("back\nbackdown\nwait 0.05\nbackup"));
  // back takes frames 1 and 2, so backdown falls on 3. The outer parentheses keep the macro from
  // splitting its arguments at the comma in the braces.
  EXPECT_EQ(keys.downs, (std::vector<std::uint64_t>{1, 3}));
  EXPECT_EQ(keys.ups, (std::vector<std::uint64_t>{2, 7}));  // backdown, three waited frames
}

// A line that parses but cannot be carried out. A line with a syntax error does not belong here,
// as Harness::play would fail the test on it.
struct RuntimeError {
  const char* line;
  const char* problem;
};

TEST(ScriptPlayer, RuntimeErrorsNameTheLineAndStopTheScript) {
  const RuntimeError cases[] = {
      {"tap hidden", "no active object named \"hidden\""},
      {"tap nobody", "no active object named \"nobody\""},
      {"drag nobody a", "no active object named \"nobody\""},
      {"drag a nobody", "no active object named \"nobody\""},
      {"move nobody", "no active object named \"nobody\""},
      {"tap 6 0", "the point (6, 0) is off the screen"},
      {"press 0 -3.1", "off the screen"},
      {"drag a 0 9", "off the screen"},
      {"screenshot x.png", "screenshots are off (use --screenshot-dir)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh harness for each row: a failed player keeps its error, and the frame count below has
    // to start from 0.
    Harness h(kObjects);
    EXPECT_FALSE(h.play(std::string("wait 0.1\n") + c.line + "\ntap a\n"));
    EXPECT_TRUE(h.player.failed());
    EXPECT_EQ(h.player.error().rfind("test.txt:2: ", 0), 0u) << h.player.error();
    EXPECT_NE(h.player.error().find(c.problem), std::string::npos) << h.player.error();
    // Nothing after the failing line ran, and the failed line pressed nothing.
    EXPECT_TRUE(h.log("a").events.empty());
    // Six frames are the 0.1 s wait; the failing line takes none.
    EXPECT_EQ(h.engine.time().frame, 6u);
  }
}

// A named target must be on the screen just as a point must: x 7 is pixel 1480, past the width of
// 1280.
TEST(ScriptPlayer, AnObjectOffTheScreenCannotBePressed) {
  Harness h(R"({"name": "far", "position": [7, 0, 0], "components": [{"type": "BoxCollider"}]})");
  EXPECT_FALSE(h.play("tap far"));
  EXPECT_NE(h.player.error().find("\"far\" at (7, 0) is off the screen"), std::string::npos)
      << h.player.error();
}

TEST(ScriptPlayer, WithoutACameraTargetsAreAnError) {
  Harness h(R"({"name": "a", "components": [{"type": "BoxCollider"}]})", /*withCamera=*/false);
  EXPECT_FALSE(h.play("tap a"));
  EXPECT_NE(h.player.error().find("no camera"), std::string::npos) << h.player.error();
}

// The taker gets the file name and a string for its error. Returning true lets the script go on;
// returning false stops it, with that string closing the message.
TEST(ScriptPlayer, ScreenshotsGoThroughTheTaker) {
  Harness h("");
  std::vector<std::string> files;
  // Holds files by reference, which outlives its use here: the taker set further down replaces
  // this one and captures nothing.
  h.player.setScreenshotTaker([&](const std::string& file, std::string&) {
    files.push_back(file);
    return true;
  });
  ASSERT_TRUE(h.play("wait 0.05\nscreenshot one.png\nscreenshot two.png"));
  EXPECT_EQ(files, (std::vector<std::string>{"one.png", "two.png"}));
  EXPECT_EQ(h.engine.time().frame, 3u);  // a screenshot takes no frame of its own

  h.player.setScreenshotTaker([](const std::string&, std::string& error) {
    error = "disk full";
    return false;
  });
  EXPECT_FALSE(h.play("screenshot three.png"));
  // The whole message: file, line, command, then the taker's reason. The line is 1 because each
  // play numbers its own text afresh.
  EXPECT_EQ(h.player.error(), "test.txt:1: screenshot three.png: disk full");
}

// Unlike tap, probe also finds inactive objects, and an unknown name is a result to record rather
// than a failure, so the script still succeeds.
TEST(ScriptPlayer, ProbeWritesTheObjectToTheTraceWhetherActiveOrNot) {
  Harness h(kObjects);
  ASSERT_TRUE(h.play("probe hidden\nprobe nobody"));
  const auto probes = h.events("probe");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]["found"], true);
  EXPECT_EQ(probes[0]["active"], false);
  EXPECT_EQ(probes[1]["found"], false);
}

TEST(ScriptPlayer, AFailureCanBeClearedAndPlayGoesOn) {
  Harness h(kObjects);
  h.settle();
  EXPECT_FALSE(h.play("tap nobody\ntap a"));
  // While the error stands, the player refuses further frames; clearError has to come before the
  // next play.
  EXPECT_FALSE(h.player.beforeFrame(h.engine));
  h.player.clearError();
  EXPECT_TRUE(h.play("tap a"));
  // One tap's worth. Had the failed script's own tap a stayed queued, there would be four events.
  EXPECT_EQ(h.log("a").events.size(), 2u);
  EXPECT_TRUE(h.player.idle());
}

// No frame runs between the move and the aim, so the centre must come from the current position:
// (1, 1) plus the 0.5 shift is (1, 1.5), pixel (760, 540).
TEST(ScriptPlayer, AimUsesTheColliderAsItIsNow) {
  Harness h(kObjects);
  h.engine.scene().find("a")->setPosition({1.0f, 1.0f, 0.0f});
  std::string problem;
  const auto p = ScriptPlayer::aim(h.engine, {"a", {}}, problem);
  ASSERT_TRUE(p) << problem;
  expectAt(*p, Harness::pixel(1.0f, 1.5f));
}

}  // namespace
}  // namespace bake::testing
