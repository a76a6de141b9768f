#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/sound_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "toolkit/touch_button.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

using ::testing::ElementsAre;

class TouchButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestTypes(p);
    ASSERT_TRUE(p.loadFile(toolkitFixture("buttons")));
    p.frame();  // every component starts
    // Raw touches below go straight to the input: let the scene's first moment pass.
    p.wait(Engine::kSceneSettleSeconds);
    rec = p.find("Controller")->get<Recorder>();
    ASSERT_NE(rec, nullptr);
  }
  TouchButton& button(const std::string& name) { return *p.find(name)->get<TouchButton>(); }
  float scaleOf(const std::string& name) { return p.object(name)->localScale().x; }
  std::string spriteOf(const std::string& name) { return p.object(name)->get<Sprite>()->sprite; }
  // The clips one object's sound source played.
  std::vector<std::string> soundsOf(const std::string& source) {
    std::vector<std::string> out;
    for (const auto& s : p.soundEvents())
      if (s.source == source) out.push_back(s.clip);
    return out;
  }
  Vec2 screenOf(const std::string& name) {
    return Camera::main(p.engine())->worldToScreen(p.find(name)->position()).xy();
  }

  TestPlayer p;
  Recorder* rec = nullptr;
};

// The wait of 0.5 s covers the whole sequence, pressed sprite included, so the button must be idle
// and back at its own scale of 2 by the end.
TEST_F(TouchButtonTest, TapOnTheButtonSendsTouchDownThenTouchUp) {
  p.tap("tapBtn");
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("down", "up"));
  EXPECT_THAT(soundsOf("tapBtn"), ElementsAre("click", "chun"));
  EXPECT_FALSE(button("tapBtn").isButtonDown());
  EXPECT_FLOAT_EQ(scaleOf("tapBtn"), 2.0f);
}

TEST_F(TouchButtonTest, HeldPressScalesUpSendsDownAndCompletesOnRelease) {
  p.press("tapBtn");
  // The scale-up takes scaleTime (three frames) before the press message goes out.
  EXPECT_TRUE(rec->got.empty());
  EXPECT_TRUE(button("tapBtn").isButtonDown());
  p.frames(3);
  EXPECT_THAT(rec->names(), ElementsAre("down"));
  EXPECT_FLOAT_EQ(scaleOf("tapBtn"), 2.2f);  // its own scale 2 times 1.1
  EXPECT_EQ(spriteOf("tapBtn"), "fixture_circle");
  p.wait(1.0);
  // Holding for another second adds nothing: the down message goes out once per press.
  EXPECT_THAT(rec->names(), ElementsAre("down"));

  p.release();
  // Shrinking back takes the same three frames as growing, and the up message follows it.
  p.frames(3);
  EXPECT_THAT(rec->names(), ElementsAre("down", "up"));
  EXPECT_FLOAT_EQ(scaleOf("tapBtn"), 2.0f);
  EXPECT_EQ(spriteOf("tapBtn"), "sparkle");
  // The pressed sprite stays for pressedWaitTime, then the up sprite returns.
  p.wait(0.25);
  EXPECT_EQ(spriteOf("tapBtn"), "sparkle");
  // The button counts as down until the up sprite returns. The two waits bracket that moment: not
  // yet after 0.25 s, done after 0.35 s.
  EXPECT_TRUE(button("tapBtn").isButtonDown());
  p.wait(0.1);
  EXPECT_EQ(spriteOf("tapBtn"), "fixture_square");
  EXPECT_FALSE(button("tapBtn").isButtonDown());
  EXPECT_THAT(soundsOf("tapBtn"), ElementsAre("click", "chun"));
}

// Sliding off shrinks the button and plays "popup" while the finger is still down. The later
// release then happens away from the button, so neither the up message nor "chun" follows.
TEST_F(TouchButtonTest, ReleaseOffTheButtonSendsOnlyTouchDown) {
  p.press("tapBtn");
  p.frames(3);
  p.moveTo(2.0f, -2.0f, 0.1);
  p.frames(4);
  // Slid off: shrunk back, and a new press could begin.
  EXPECT_FLOAT_EQ(scaleOf("tapBtn"), 2.0f);
  EXPECT_FALSE(button("tapBtn").isButtonDown());
  EXPECT_FALSE(button("tapBtn").isHeld());
  p.release();
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("down"));
  EXPECT_THAT(soundsOf("tapBtn"), ElementsAre("click", "popup"));
  EXPECT_EQ(spriteOf("tapBtn"), "fixture_square");
}

// A small child's tap wanders: a press near the edge that slides a little off the button and is
// lifted there still taps; one that slides further is a slide off.
TEST_F(TouchButtonTest, APressThatMovesALittleOffTheEdgeStillTaps) {
  const struct {
    float releaseX;  // pressed at x -1.35, just inside the right edge at -1.3
    bool taps;
  } cases[] = {{-1.2f, true}, {-1.15f, true}, {-1.0f, false}, {-0.6f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.releaseX);
    rec->got.clear();
    p.press(-1.35f, 2.0f);
    p.moveTo(c.releaseX, 2.0f, 0.1);
    p.release();
    p.wait(0.5);
    const std::vector<std::string> expected =
        c.taps ? std::vector<std::string>{"down", "up"} : std::vector<std::string>{"down"};
    EXPECT_EQ(rec->names(), expected);
  }
}

// Coming back within the same press repeats the look and the "click", but not the down message.
// Releasing on the button then completes the press as if it had never been left.
TEST_F(TouchButtonTest, SlidingOffAndBackPlaysUpAndDownWithoutASecondTouchDown) {
  p.press("tapBtn");
  p.frames(3);
  p.moveTo(2.0f, -2.0f, 0.1);
  p.frames(4);
  p.moveTo(-4.0f, 1.8f, 0.1);
  p.frames(4);
  EXPECT_FLOAT_EQ(scaleOf("tapBtn"), 2.2f);
  EXPECT_TRUE(button("tapBtn").isHeld());
  EXPECT_EQ(spriteOf("tapBtn"), "fixture_circle");
  EXPECT_THAT(soundsOf("tapBtn"), ElementsAre("click", "popup", "click"));
  p.release();
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("down", "up"));
  EXPECT_THAT(soundsOf("tapBtn"), ElementsAre("click", "popup", "click", "chun"));
}

TEST_F(TouchButtonTest, TargetScaleOneSendsInThePressFrameAndNeverScales) {
  p.press("flatBtn");
  ASSERT_THAT(rec->names(), ElementsAre("down"));
  // The Recorder stamps each message with its frame. A stamp equal to the current frame shows that
  // no scaling frames passed before the send; the same holds for the release below.
  EXPECT_EQ(rec->got[0].frame, p.engine().time().frame);
  EXPECT_FLOAT_EQ(scaleOf("flatBtn"), 1.0f);
  p.frames(10);
  p.release();
  ASSERT_THAT(rec->names(), ElementsAre("down", "up"));
  EXPECT_EQ(rec->got[1].frame, p.engine().time().frame);
  EXPECT_FLOAT_EQ(scaleOf("flatBtn"), 1.0f);
}

// The first tap hits the cover's collider and must leave no message at all. Disabling only that
// collider, with the cover object still in place, is enough to let the second tap through.
TEST_F(TouchButtonTest, AColliderInFrontKeepsTheButtonFromBeingPressed) {
  p.tap("hiddenBtn");
  p.wait(0.5);
  EXPECT_TRUE(rec->got.empty());
  // With the cover out of the way the same tap works.
  p.find("cover")->get<BoxCollider>()->setEnabled(false);
  p.tap("hiddenBtn");
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("down", "up"));
}

TEST_F(TouchButtonTest, ObjectNumberIsTheArgumentUnlessItIsZero) {
  const struct {
    const char* button;
    std::optional<int> arg;
  } cases[] = {{"numberBtn", 3}, {"zeroBtn", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Cleared so that got[0] belongs to this case. These buttons send "step1" alone, once with the
    // argument 3 and once with no argument, which is not the same as an argument of 0.
    rec->got.clear();
    p.tap(c.button);
    p.wait(0.5);
    ASSERT_THAT(rec->names(), ElementsAre("step1"));
    EXPECT_EQ(rec->got[0].arg, c.arg);
  }
}

TEST_F(TouchButtonTest, AMethodThatSwitchesTheButtonOffEndsThePressAtOnce) {
  p.tap("selfOffBtn");
  // Stops in the frame in which the message arrives, so the checks below see the button before any
  // further frame could tidy it up.
  ASSERT_TRUE(p.waitUntil([&] { return rec->count("hideButton") == 1; }, 1.0));
  // No pressed-sprite wait: the up sprite is back in the frame of the message.
  EXPECT_FALSE(p.object("selfOffBtn")->activeSelf());
  EXPECT_FALSE(p.object("selfOffBtn")->get<TouchButton>()->isButtonDown());
  EXPECT_EQ(spriteOf("selfOffBtn"), "fixture_circle");
  // Switched on again, it works as before.
  p.object("selfOffBtn")->setActive(true);
  p.frame();
  p.tap("selfOffBtn");
  p.wait(0.5);
  EXPECT_EQ(rec->count("hideButton"), 2);
}

// The collider is sized from the unscaled sprite, 1 by 1, and grows with the object. The tap lands
// 0.7 from the centre: inside the scaled half-width of 0.75, but outside the 0.5 an unscaled box
// would have, so it fails if the scale is lost. This button sends only "up" and plays only
// "click".
TEST_F(TouchButtonTest, AButtonWithoutAColliderGetsOneOfDepthPointTwo) {
  GameObject& bare = *p.find("bareBtn");
  auto* box = bare.get<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, (Vec3{1.0f, 1.0f, 0.2f}));  // the sprite's width and height
  auto* source = bare.get<SoundSource>();
  ASSERT_NE(source, nullptr);  // added for its clip, silent until pressed
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_TRUE(soundsOf("bareBtn").empty());
  // Near the edge of the scaled picture (half-width 0.75).
  p.tap(-1.8f + 0.7f, -0.5f);
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("up"));
  EXPECT_THAT(soundsOf("bareBtn"), ElementsAre("click"));
}

TEST_F(TouchButtonTest, DisablingDuringThePressLetsItFinishAndBlocksTheNextOne) {
  p.press("disableBtn");
  p.frames(3);
  // The Recorder disables the button while handling this message, so the rest of the press runs on
  // a disabled component.
  ASSERT_THAT(rec->names(), ElementsAre("disableButton"));
  EXPECT_FALSE(button("disableBtn").enabled());
  p.release();
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("disableButton", "up"));
  p.tap("disableBtn");
  p.wait(0.5);
  // Still the two messages of the first press: the tap on the disabled button added none.
  EXPECT_EQ(rec->got.size(), 2u);
  button("disableBtn").setEnabled(true);
  p.tap("disableBtn");
  p.wait(0.5);
  EXPECT_EQ(rec->count("disableButton"), 2);
}

TEST_F(TouchButtonTest, EnablingAgainClearsAPressCutShortBySwitchingTheObjectOff) {
  p.press("tapBtn");
  p.frames(3);
  GameObject& o = *p.find("tapBtn");
  o.setActive(false);  // the press sequence stops where it is
  // Released while the object is off, so the button does not get to finish this press. That is why
  // the list at the end has two "down" and one "up".
  p.release();
  p.frame();
  o.setActive(true);
  p.frame();
  // Without the reset on enabling, the button would still count as down here and the next tap
  // could not start a press.
  EXPECT_FALSE(button("tapBtn").isButtonDown());
  p.tap("tapBtn");
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("down", "down", "up"));
}

TEST_F(TouchButtonTest, FingersPressWhenMultiTouchIsOn) {
  Input& in = p.engine().input();
  const Vec2 on = screenOf("touchBtn");
  const struct {
    bool multiTouch;
    std::vector<std::string> expected;
  } cases[] = {{true, {"down", "up"}}, {false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.multiTouch);
    // Both cases share one player and one scene, so the messages of the first are dropped before
    // the second. With multi-touch off the same finger must produce nothing.
    rec->got.clear();
    in.setMultiTouchEnabled(c.multiTouch);
    in.queueTouch(7, on, TouchPhase::Began);
    p.frames(10);
    in.queueTouch(7, on, TouchPhase::Ended);
    p.wait(0.5);
    EXPECT_EQ(rec->names(), c.expected);
  }
}

// The finger keeps its id 3 from Began to Ended, which ties the lift near the screen's corner to
// the press on the button.
TEST_F(TouchButtonTest, AFingerLiftedOffTheButtonSendsNoTouchUp) {
  Input& in = p.engine().input();
  in.queueTouch(3, screenOf("touchBtn"), TouchPhase::Began);
  p.frames(5);
  in.queueTouch(3, {10.0f, 10.0f}, TouchPhase::Moved);
  p.frames(5);
  in.queueTouch(3, {10.0f, 10.0f}, TouchPhase::Ended);
  p.wait(0.5);
  EXPECT_THAT(rec->names(), ElementsAre("down"));
}

// A window that hides (or loses focus) while the button is held cancels the press: the button
// goes back up as if the finger had slid off, and never clicks, by mouse or by finger, also when
// the cancel comes while it is still scaling up.
TEST_F(TouchButtonTest, ACancelledPressGoesBackUpWithoutAClick) {
  Input& in = p.engine().input();
  in.setMultiTouchEnabled(true);
  const struct {
    const char* button;
    bool finger;
    int framesHeld;
  } cases[] = {
      {"tapBtn", false, 5}, {"touchBtn", true, 5}, {"tapBtn", false, 1}, {"touchBtn", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " cancelled after " + std::to_string(c.framesHeld));
    rec->got.clear();
    const float scale = scaleOf(c.button);
    if (c.finger) {
      in.queueTouch(4, screenOf(c.button), TouchPhase::Began);
      p.frame();
    } else {
      ASSERT_TRUE(p.press(c.button));
    }
    p.frames(c.framesHeld - 1);
    in.cancelPointer();
    p.frame();
    if (c.finger) {
      ASSERT_EQ(in.touches().size(), 1u);
      EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    } else {
      EXPECT_TRUE(in.pointerCanceled());
    }
    p.wait(0.5);
    EXPECT_THAT(rec->names(), ElementsAre("down"));
    EXPECT_FALSE(button(c.button).isButtonDown());
    EXPECT_EQ(spriteOf(c.button), "fixture_square");
    EXPECT_FLOAT_EQ(scaleOf(c.button), scale);
    // The next press clicks as usual.
    ASSERT_TRUE(p.tap(c.button));
    p.wait(0.5);
    EXPECT_THAT(rec->names(), ElementsAre("down", "down", "up"));
  }
}

TEST(TouchButtonSettings, BadSettingsAndUnknownSpritesAreReported) {
  TestPlayer p;
  // Ends inside the open TouchButton object. Each case below appends one field and the closing
  // brackets, so the path of a bad field is /objects/1/components/1: the second component of the
  // second object.
  const std::string head =
      R"({"objects": [{"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
          "components": [{"type": "Camera"}]},
        {"name": "b", "components": [{"type": "Sprite", "sprite": "fixture_square"},
          {"type": "TouchButton", )";
  EXPECT_FALSE(p.tryLoadText(head + R"("scaleTime": -1}]}]})"));
  EXPECT_TRUE(p.hasError("/objects/1/components/1/scaleTime"));
  EXPECT_FALSE(p.tryLoadText(head + R"("targetObject": "nobody"}]}]})"));
  EXPECT_TRUE(p.hasError("no object named \"nobody\""));

  // Unlike the two cases above, an unknown sprite does not stop the load. It is reported once the
  // button starts, hence the frame before the check.
  ASSERT_TRUE(p.loadText(head + R"("buttonDownSprite": "no such picture"}]}]})"));
  p.frame();
  EXPECT_TRUE(p.hasError("TouchButton on \"b\": sprite \"no such picture\""));
  EXPECT_EQ(p.find("b")->get<TouchButton>()->downSpriteId(), -1);
}

}  // namespace
}  // namespace bake::test
