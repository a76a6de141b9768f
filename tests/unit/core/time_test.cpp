#include <gtest/gtest.h>

#include "probe_component.hpp"

namespace bake::test {
namespace {

// Equal to the default step of frames(), which the last test relies on when it checks the scaled
// delta.
constexpr float kDt = 1.0f / 60.0f;

TEST(TimedCalls, RunByNameAfterTheirDelayInGameTime) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& r = o.add<Recorder>(&log);
  frames(e, 1);
  log.clear();
  r.invoke("ping", 0.5);
  // 0.5 s is 30 frames: after 29 the call is still pending, and the next frame runs it.
  frames(e, 29);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(r.isInvoking("ping"));
  frames(e, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"ping"}));
  EXPECT_FALSE(r.isInvoking("ping"));

  // Game time stopped: the call waits.
  r.invoke("ping", 0.1);
  e.setTimeScale(0.0f);
  // These 30 frames add no game time. The 0.1 s delay needs 6 frames at full speed, and the 7
  // below leave one to spare.
  frames(e, 30);
  EXPECT_EQ(log.size(), 1u);
  e.setTimeScale(1.0f);
  frames(e, 7);
  EXPECT_EQ(log.size(), 2u);
}

TEST(TimedCalls, CancelledAndDroppedWithTheirComponent) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& a = o.add<Recorder>(&log, "a");
  auto& b = o.add<Recorder>(&log, "b");
  frames(e, 1);
  log.clear();
  a.invoke("ping", 0.1);
  a.cancelInvoke("ping");
  b.invoke("ping", 0.1);
  // The call of a is cancelled by hand; that of b must go with its component. The 20 frames that
  // follow last about 0.33 s, well past both 0.1 s delays.
  b.removeSelf();
  frames(e, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"b:disable", "b:destroy"}));  // and no pings
}

TEST(TimedCalls, ACallThatSchedulesItselfRunsOnceAFrameAtMost) {
  Engine e;
  auto& o = e.scene().create("o");
  std::vector<std::string> log;
  struct Repeater : Recorder {
    using Recorder::Recorder;
    // Replaces the step table of Recorder, so this type answers to "again" and nothing else.
    bool receive(std::string_view n, std::optional<int>) override {
      if (n != "again") return false;
      ++calls;
      // Even with no delay the new call must wait for the next frame; if it ran in the same one,
      // this would never end. Five frames therefore give exactly five calls.
      invoke("again", 0.0);
      return true;
    }
    int calls = 0;
  };
  auto& r = o.add<Repeater>(&log);
  r.invoke("again", 0.0);
  frames(e, 5);
  EXPECT_EQ(r.calls, 5);
}

// A component with routines for the tests below.
struct Sequencer : Recorder {
  using Recorder::Recorder;
  Routine child() {
    note("child begins");
    co_await nextFrame();
    note("child ends");
  }
  Routine steps() {
    note("begin");
    co_await nextFrame();
    note("frame " + std::to_string(engine().time().frame));
    co_await child();
    note("after child");
    co_await gameSeconds(0.5);
    note("game " + std::to_string(engine().time().frame));
    co_await realSeconds(0.25);
    note("real " + std::to_string(engine().time().frame));
  }
  // Nested routines that end without waiting: control goes straight back to the parent.
  Routine instant(int depth) {
    ++instantRuns;
    if (depth > 0) co_await instant(depth - 1);
  }
  Routine manyInstantChildren(int count, int depth) {
    for (int i = 0; i < count; ++i) co_await instant(depth);
    note("after " + std::to_string(instantRuns) + " instant children");
    co_await nextFrame();
    note("next frame");
  }
  int instantRuns = 0;
  Routine failing() {
    co_await nextFrame();
    scene().require("nobody");
    note("unreachable");
  }
  Routine deactivateSelf() {
    co_await nextFrame();
    gameObject().setActive(false);
    note("still running after deactivation");
    co_await nextFrame();
    note("resumed after deactivation");
  }
};

TEST(Routines, RunUpToTheFirstWaitAtOnceThenOncePerFrame) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& s = o.add<Sequencer>(&log);
  frames(e, 1);  // frame 1
  log.clear();
  s.startRoutine(s.steps());
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  frames(e, 1);  // frame 2: resumes, enters the child
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame 2", "child begins"}));
  frames(e, 1);  // frame 3: the child ends and the parent goes on in the same frame
  EXPECT_EQ(log.back(), "after child");
  frames(e, 30);  // 0.5 s of game time from frame 3 is frame 33
  EXPECT_EQ(log.back(), "game 33");
  e.setTimeScale(0.0f);  // real-time waits go on when game time stops
  // 0.25 s of real time is 15 frames, and 33 + 15 = 48.
  frames(e, 15);
  EXPECT_EQ(log.back(), "real 48");
}

TEST(Routines, ChildrenThatNeverWaitRunInTheSameResumeWithoutGrowingTheStack) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& s = o.add<Sequencer>(&log);
  frames(e, 1);
  log.clear();
  // A hundred thousand children one after the other, and chains nested a few deep: all of them
  // run when the routine starts, and the parent goes on in the same resume.
  s.startRoutine(s.manyInstantChildren(100000, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"after 100000 instant children"}));
  s.instantRuns = 0;
  log.clear();
  s.startRoutine(s.manyInstantChildren(1000, 20));
  EXPECT_EQ(log, (std::vector<std::string>{"after 21000 instant children"}));
  frames(e, 1);
  EXPECT_EQ(log.back(), "next frame");
}

TEST(Routines, StopWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& s = o.add<Sequencer>(&log);
  s.startRoutine(s.steps());
  s.setEnabled(false);
  // The component is disabled, yet two frames take the routine through its first wait and its
  // child. It then sits in the 0.5 s game wait.
  frames(e, 2);
  EXPECT_EQ(log.back(), "after child");
  s.setEnabled(true);
  // This frame and the clear below keep the enable, and a start that was still due, out of the log
  // compared later.
  frames(e, 1);
  log.clear();
  // Deactivating its own object from inside the routine: the routine finishes the step it is in
  // and is then stopped for good, also for the waits still ahead of the first routine.
  s.startRoutine(s.deactivateSelf());
  frames(e, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"disable", "still running after deactivation"}));
  o.setActive(true);
  // One second is longer than the 0.5 s and 0.25 s waits the first routine had ahead, so a
  // surviving routine would have left its "game" and "real" notes here.
  frames(e, 60);
  EXPECT_EQ(log,
            (std::vector<std::string>{"disable", "still running after deactivation", "enable"}));
}

TEST(Routines, AFailedLookupEndsTheRoutineWithALogLine) {
  Engine e;
  LogCapture logs(e);
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& s = o.add<Sequencer>(&log);
  s.startRoutine(s.failing());
  // The routine fails on its first resumption; the further frames show that it is not resumed and
  // logs nothing more.
  frames(e, 3);
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("nobody"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.end(), "unreachable"), 0);
}

TEST(Time, GameTimeScalesAndRealTimeDoesNot) {
  Engine e;
  frames(e, 60);
  e.setTimeScale(0.5f);
  // The first 60 frames add 1 s to both clocks, these 60 add 0.5 s of game time and 1 s of real
  // time: 1.5 and 2.0.
  frames(e, 60);
  EXPECT_NEAR(e.time().game, 1.5, 1e-6);
  EXPECT_NEAR(e.time().real, 2.0, 1e-6);
  EXPECT_FLOAT_EQ(e.time().delta, 0.5f * kDt);
  EXPECT_EQ(e.time().frame, 120u);
}

}  // namespace
}  // namespace bake::test
