// When tweens start, how long they take, and what they start from.
#include <cmath>

#include "tween_helpers.hpp"

namespace bake::test {
namespace {

using TweenTiming = TweenTest;

// At 60 frames a second the run ends on frame 60. Frame 59 is still short of the target, at about
// 0.999, and the last frame lands on exactly 1, with no rounding left over.
TEST_F(TweenTiming, DefaultsToOneSecondOfOutExpo) {
  moveTo(o, Vec2{1.0f, 0.0f}).onComplete(steps, "done");
  run(30);
  EXPECT_NEAR(o.position().x, ease(Ease::OutExpo, 0.5f), 1e-4f);
  run(29);
  EXPECT_LT(o.position().x, 1.0f);
  EXPECT_EQ(steps.completions, 0);
  run(1);
  EXPECT_EQ(o.position().x, 1.0f);
  EXPECT_EQ(steps.completions, 1);
  EXPECT_EQ(runner.count(), 0u);
}

// The frame a tween is made in does not count towards its time: the first step comes in the frame
// after.
TEST_F(TweenTiming, MadeDuringFrameNItEndsInFrameNPlusSixty) {
  run(3);
  steps.onUpdate = [&] {
    moveTo(o, Vec2{1.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
  };
  run(1);
  const std::uint64_t made = e.time().frame;
  // Its start value was read in the frame it was made in: moving the object afterwards does not
  // change where the run starts from.
  o.setPosition({5.0f, 0.0f, 0.0f});
  // Starting from 0, one step gives 1/60; had the start been read after the object was moved to 5,
  // x would be about 4.93 here.
  run(1);
  EXPECT_NEAR(o.position().x, 1.0f / 60.0f, 1e-5f);
  runTo(made + 59);
  EXPECT_EQ(steps.completions, 0);
  runTo(made + 60);
  ASSERT_EQ(steps.doneFrames, (std::vector<std::uint64_t>{made + 60}));
  EXPECT_EQ(o.position().x, 1.0f);
}

// Completion falls on frame 90: 30 frames of delay and 60 of movement. The start is read when the
// delay ends, so both position changes made before then count.
TEST_F(TweenTiming, ADelayedMoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  moveTo(o, Vec2{2.0f, 0.0f}).delay(0.5f).time(1.0f).ease(Ease::Linear).onComplete(steps, "done");
  o.setPosition({1.0f, 0.0f, 0.0f});  // set at once, right after the move was made
  run(15);
  EXPECT_EQ(o.position().x, 1.0f) << "nothing moves during the delay";
  o.setPosition({-1.0f, 0.0f, 0.0f});  // and moved again, still during the delay
  run(15);
  EXPECT_NEAR(o.position().x, -1.0f, 1e-5f);
  run(30);
  EXPECT_NEAR(o.position().x, 0.5f, 1e-4f);  // half way from -1 to 2
  run(29);
  EXPECT_EQ(steps.completions, 0);
  run(1);
  EXPECT_EQ(steps.completions, 1);
  EXPECT_EQ(o.position().x, 2.0f);
}

// make returns the tween's handle, so the test can add the same delay and completion step to each
// case. The frames leave out that delay.
struct SpeedCase {
  const char* what;
  Vec3 start;
  float startRotation;
  std::function<TweenRef(GameObject&)> make;
  int frames;  // the frame of the run that completes it
};

// Duration is distance over speed, whichever of time and speed is set last. The rotation goes from
// 90 to -180 the long way, 270 degrees at 90 a second, so 3 s or 180 frames.
TEST_F(TweenTiming, ASpeedGivesTheDurationAndOverrulesATime) {
  const SpeedCase cases[] = {
      {"move 5 units at 5/s",
       {0, 0, 0},
       0.0f,
       [](GameObject& g) {
         // The distance is the length of (3, 4), which is 5, so this takes 1 s and not the 10 s
         // set before it.
         return moveTo(g, Vec2{3.0f, 4.0f}).time(10.0f).speed(5.0f);
       },
       60},
      {"move in depth counts too",
       {0, 0, 1},
       0.0f,
       [](GameObject& g) {
         // From depth 1 to 3 is 2 units, which takes 0.5 s at 4 a second.
         return moveTo(g, Vec3{0.0f, 0.0f, 3.0f}).speed(4.0f);
       },
       30},
      {"local move",
       {1, 0, 0},
       0.0f,
       [](GameObject& g) {
         return moveLocalTo(g, Vec2{-1.0f, 0.0f}).speed(1.0f).time(0.1f);
       },
       120},
      {"rotate 270 degrees at 90/s",
       {0, 0, 0},
       90.0f,
       [](GameObject& g) { return rotateTo(g, -180.0f).speed(90.0f); },
       180},
      {"scale by 0.1 at 0.1/s",
       {0, 0, 0},
       0.0f,
       [](GameObject& g) {
         // Only x changes, from 1 to 0.9.
         return scaleTo(g, Vec2{0.9f, 1.0f}).speed(0.1f);
       },
       60},
      {"punch of 0.5 at 1/s",
       {0, 0, 0},
       0.0f,
       [](GameObject& g) {
         // A punch ends where it began, so the length of its offset stands in for the distance.
         return punchPosition(g, {0.0f, 0.5f, 0.0f}).speed(1.0f);
       },
       30},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine eng;
    // The runner has to be in the engine before a tween is made. A new engine for each case keeps
    // tweens from mixing.
    eng.addSystem(std::make_unique<TweenRunner>());
    auto& g = eng.scene().create("g");
    auto& s = g.add<Steps>();
    g.setPosition(c.start);
    g.setRotation(c.startRotation);
    c.make(g).delay(0.25f).onComplete(s, "done");
    // Stops one frame short of the end: the 0.25 s delay is 15 frames, so a 60-frame case runs 74
    // here and completes on the 75th.
    for (int i = 0; i < 15 + c.frames - 1; ++i) eng.step(kDt, kDt);
    EXPECT_EQ(s.completions, 0);
    eng.step(kDt, kDt);
    EXPECT_EQ(s.completions, 1);
  }
}

// The object is already at both targets, so distance over speed is 0; the tweens must still send
// their completion steps, in the first frame.
TEST_F(TweenTiming, ASpeedTweenWithNothingToCoverCompletesAtOnce) {
  o.setPosition({1.0f, 2.0f, 0.0f});
  moveTo(o, Vec2{1.0f, 2.0f}).speed(3.0f).onComplete(steps, "done");
  rotateTo(o, 0.0f).speed(45.0f).onComplete(steps, "done");
  run(1);
  EXPECT_EQ(steps.completions, 2);
  EXPECT_EQ(runner.count(), 0u);
}

TEST_F(TweenTiming, StoppedGameTimeStopsTweensAndTheirDelays) {
  moveTo(o, Vec2{1.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
  moveLocalTo(o, Axes{std::nullopt, 1.0f, std::nullopt}).delay(0.25f).ease(Ease::Linear);
  // x is half way, and y, after 15 frames of delay, has covered a quarter.
  run(30);
  e.setTimeScale(0.0f);
  run(120);
  EXPECT_NEAR(o.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(o.position().y, 0.25f, 1e-4f);
  EXPECT_EQ(steps.completions, 0);
  e.setTimeScale(2.0f);  // double speed: the other half second takes 15 frames
  run(14);
  EXPECT_EQ(steps.completions, 0);
  run(1);
  EXPECT_EQ(steps.completions, 1);
}

// A negative time, a delay that is not a number and a speed of 0 each log one error as they are
// set, before any frame runs, and the settings around them still apply.
TEST_F(TweenTiming, UnusableSettingsAreLoggedAndIgnored) {
  moveTo(o, Vec2{1.0f, 0.0f})
      .time(-1.0f)
      .delay(std::nanf(""))
      .speed(0.0f)
      .ease(Ease::Linear)
      .onComplete(steps, "done");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("tween on \"o\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("time"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("delay"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("speed"), std::string::npos) << errors[2];
  run(60);  // the defaults stay: no delay, 1 s
  EXPECT_EQ(steps.completions, 1);
}

// Starting a tween needs a runner in the engine, but stopping is allowed without one, since there
// is nothing to stop.
TEST_F(TweenTiming, MakingATweenWithoutARunnerIsAMissingObjectError) {
  Engine bare;
  auto& g = bare.scene().create("g");
  EXPECT_THROW(moveTo(g, Vec2{1.0f, 0.0f}), MissingObject);
  EXPECT_NO_THROW(stopTweens(g));
}

}  // namespace
}  // namespace bake::test
