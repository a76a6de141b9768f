// Pausing, resuming and stopping by object; completion steps; tweens outliving what they name.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "tween_helpers.hpp"

namespace bake::test {
namespace {

using TweenControl = TweenTest;

// Without a time() these linear tweens take one second, 60 frames, so progress is the unpaused
// frames divided by 60. After the pause o has run 15 of 45 frames (0.25), while other has run them
// all (0.75).
TEST_F(TweenControl, PauseResumeAndStopActOnAllTweensOfOneObjectOnly) {
  auto& other = e.scene().create("other");
  auto& otherSteps = other.add<Steps>();
  moveTo(o, Vec2{1.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
  scaleTo(o, Vec2{2.0f, 2.0f}).ease(Ease::Linear).delay(0.5f);
  moveTo(other, Vec2{1.0f, 0.0f}).ease(Ease::Linear).onComplete(otherSteps, "done");
  run(15);
  pauseTweens(o);
  run(30);  // paused: neither the move nor the scale's delay goes on
  EXPECT_NEAR(o.position().x, 0.25f, 1e-4f);
  EXPECT_NEAR(other.position().x, 0.75f, 1e-4f);
  resumeTweens(o);
  // These 15 frames bring o's unpaused total to 30: half of the move, and precisely the scale's
  // 0.5 s delay, so the scale still reads 1. The next 15 take it a quarter of the way from 1 to 2.
  run(15);
  EXPECT_NEAR(o.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(o.localScale().x, 1.0f, 1e-4f) << "the scale's delay only just ran out";
  run(15);
  EXPECT_NEAR(o.localScale().x, 1.25f, 1e-4f);

  stopTweens(o);
  EXPECT_FALSE(runner.hasTweens(o));
  EXPECT_TRUE(runner.tweensOf(o).empty());
  run(120);
  EXPECT_NEAR(o.position().x, 0.75f, 1e-4f) << "a stopped move stays where it was";
  EXPECT_NEAR(o.localScale().x, 1.25f, 1e-4f);
  EXPECT_EQ(steps.completions, 0) << "a stopped tween sends no completion";
  EXPECT_EQ(otherSteps.completions, 1);
  EXPECT_EQ(runner.count(), 0u);
}

TEST_F(TweenControl, StoppingTheMovesLeavesScalesAndTurnsRunning) {
  moveTo(o, Vec2{1.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
  moveLocalTo(o, Axes{std::nullopt, 1.0f, std::nullopt}).ease(Ease::Linear).delay(2.0f);
  // The punch works on z alone and loops, so it can't end by itself: z is back at 0 only if
  // stopping it also removes its offset.
  punchPosition(o, {0.0f, 0.0f, 0.5f}).loop(LoopKind::Loop);
  scaleTo(o, Vec2{2.0f, 2.0f}).ease(Ease::Linear);
  rotateTo(o, 90.0f).ease(Ease::Linear);
  run(30);
  stopMoveTweens(o);
  EXPECT_EQ(runner.tweensOf(o).size(), 2u);
  // With the first 30 this makes 180 frames, or 3 s: the 2 s delay plus a whole one-second move.
  // Had the y move survived, y would be 1 by now.
  run(150);
  EXPECT_NEAR(o.position().x, 0.5f, 1e-4f) << "the move stays where it was";
  EXPECT_EQ(o.position().y, 0.0f) << "the delayed move never starts";
  EXPECT_EQ(o.position().z, 0.0f) << "the shake is taken away";
  EXPECT_NEAR(o.localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(o.rotation(), 90.0f, 1e-3f);
  EXPECT_EQ(steps.completions, 0);
}

TEST_F(TweenControl, TheCompletionStepRunsOnceOnTheCompletingFrameAndNeverForLoops) {
  moveTo(o, Vec2{1.0f, 0.0f}).time(0.5f).onComplete(steps, "done");
  auto& looper = e.scene().create("looper");
  // The looping tweens report to the same steps object, so a completion from either would add to
  // doneFrames. Their 6-frame run ends 50 times in the 300 frames.
  moveTo(looper, Vec2{1.0f, 0.0f}).time(0.1f).loop(LoopKind::Loop).onComplete(steps, "done");
  scaleTo(looper, Vec2{2.0f, 2.0f}).time(0.1f).loop(LoopKind::PingPong).onComplete(steps, "done");
  run(300);
  EXPECT_EQ(steps.doneFrames, (std::vector<std::uint64_t>{30}));
  EXPECT_EQ(runner.tweensOf(looper).size(), 2u);
}

TEST_F(TweenControl, ACompletionStepMayStartAndStopTweensOfItsOwnObject) {
  scaleTo(o, Vec2{1.5f, 1.5f}).time(0.2f).loop(LoopKind::PingPong);
  int round = 0;
  steps.onDone = [&] {
    // The last move started below reports to this same step. Returning on its completion ends the
    // chain; otherwise each arrival would start another move and the runner would not be empty at
    // the end.
    if (++round > 1) return;
    stopTweens(o);  // the pulse ends
    moveTo(o, Vec2{0.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
    moveTo(o, Vec2{0.0f, 3.0f}).delay(0.5f);  // made and stopped in the same frame
    stopTweens(o);
    moveTo(o, Vec2{0.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
  };
  moveTo(o, Vec2{2.0f, 0.0f}).ease(Ease::Linear).onComplete(steps, "done");
  run(60);
  ASSERT_EQ(steps.completions, 1);
  const Vec3 scaleWhenStopped = o.localScale();
  // The new move's clock starts in the next frame: it is back at 0 sixty frames later.
  run(30);
  EXPECT_NEAR(o.position().x, 1.0f, 1e-4f);
  EXPECT_EQ(o.localScale(), scaleWhenStopped);
  run(30);
  EXPECT_EQ(steps.doneFrames, (std::vector<std::uint64_t>{60, 120}));
  EXPECT_EQ(o.position(), (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(runner.count(), 0u);
}

// However a tween ends, its place is given back at the end of that frame's late phase: the next
// tweens made take exactly the places of those that ended (the last given back is used first).
TEST_F(TweenControl, EveryTweenThatEndsGivesItsPlaceBackThatFrame) {
  auto& other = e.scene().create("other");
  struct Case {
    const char* how;
    // Starts the case's tweens, running frames itself if it needs to, and returns the address of
    // each one expected to end. The addresses are only compared afterwards, never followed.
    std::function<std::vector<const Tween*>()> start;
  };
  const Case cases[] = {
      {"runs to its end",
       [&] {
         return std::vector<const Tween*>{moveTo(o, Vec2{1, 0}).time(0.1f).get()};
       }},
      {"stopped between frames",
       [&] {
         const Tween* a = moveTo(o, Vec2{1, 0}).time(1.0f).get();
         run(2);
         stopTweens(o);
         return std::vector<const Tween*>{a};
       }},
      {"stopped by a later tween's completion step",
       [&] {
         const Tween* a = moveTo(other, Vec2{5, 0}).time(1.0f).get();
         const Tween* b = moveTo(o, Vec2{1, 0}).time(0.1f).onComplete(steps, "done").get();
         steps.onDone = [&] { stopTweens(other); };
         return std::vector<const Tween*>{a, b};
       }},
      {"a shake that ends",
       [&] {
         return std::vector<const Tween*>{punchPosition(o, {0.1f, 0, 0}).time(0.1f).get()};
       }},
      {"made and stopped in a completion step",
       [&] {
         // Shared because the second address is known only once the hook has run, and the hook
         // stays in steps.onDone after this function returns. Running the frames in here lets the
         // returned copy hold both addresses.
         auto ended = std::make_shared<std::vector<const Tween*>>();
         ended->push_back(moveTo(o, Vec2{1, 0}).time(0.1f).onComplete(steps, "done").get());
         steps.onDone = [&, ended] {
           ended->push_back(moveTo(other, Vec2{5, 0}).time(1.0f).get());
           stopTweens(other);
         };
         run(30);
         return *ended;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<const Tween*> ended = c.start();
    run(30);
    steps.onDone = nullptr;
    ASSERT_EQ(runner.count(), 0u);
    std::vector<const Tween*> made;
    // No frame runs between these, so they are all live at once and need distinct places. Both
    // lists are sorted because only the set of places matters here, not the order in which they
    // are reused.
    for (std::size_t k = 0; k < ended.size(); ++k) made.push_back(moveTo(o, Vec2{0, 0}).get());
    std::sort(ended.begin(), ended.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, ended);
    stopTweens(o);
    run(1);
  }
}

TEST_F(TweenControl, TweensDieWithTheirObjectAndForgetARemovedCompletionTarget) {
  auto& parent = e.scene().create("parent");
  auto& child = e.scene().create("child", &parent);
  moveTo(child, Vec2{1.0f, 0.0f}).onComplete(steps, "done");
  punchPosition(parent, {1.0f, 0.0f, 0.0f}).loop(LoopKind::Loop);
  run(10);
  // Neither tween could have ended by itself in 10 frames: the move needs 60 and the punch loops.
  // A count of 0 one frame later shows that the child's tween went with the parent.
  parent.destroy();
  run(1);
  EXPECT_EQ(runner.count(), 0u);

  auto& listener = e.scene().create("listener");
  auto& gone = listener.add<Steps>();
  int heard = 0;
  gone.onDone = [&] { ++heard; };
  moveTo(o, Vec2{1.0f, 0.0f}).time(0.2f).onComplete(gone, "done");
  run(5);
  gone.removeSelf();
  run(20);
  EXPECT_EQ(heard, 0);  // (the component itself is deleted by now)
  EXPECT_EQ(o.position().x, 1.0f) << "the move itself still runs to its end";
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(steps.completions, 0);
}

TEST_F(TweenControl, ACompletionStepThatNobodyAnswersIsLogged) {
  moveTo(o, Vec2{1.0f, 0.0f}).time(0.1f).onComplete(steps, "nosuchstep");
  // Exactly the 0.1 s of the move at 60 frames a second, so the error has to come in the
  // completing frame. Steps answers only "done", which leaves this name without a taker.
  run(6);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nosuchstep"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace bake::test
