/*
 * Checks that the runner turns a length in seconds into frames of one fixed step, and that a
 * request to quit ends a script early without making it a failure.
 */
#include <gtest/gtest.h>

#include "harness.hpp"
#include "platform/services/app.hpp"

namespace bake::testing {
namespace {

TEST(HeadlessRunner, RunsAFixedStepForGameAndRealTime) {
  Harness h("");
  h.runner.runSeconds(1.0);
  EXPECT_EQ(h.engine.time().frame, 60u);
  EXPECT_NEAR(h.engine.time().game, 1.0, 1e-5);
  EXPECT_NEAR(h.engine.time().real, 1.0, 1e-5);
  EXPECT_FLOAT_EQ(h.engine.time().delta, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(h.engine.time().realDelta, 1.0f / 60.0f);

  // A second runner drives the same engine on: 0.5 s at 1/30 s is 15 frames, so 60 becomes 75.
  HeadlessRunner slow(h.engine, 1.0f / 30.0f);
  slow.runSeconds(0.5);
  EXPECT_EQ(h.engine.time().frame, 75u);
  EXPECT_NEAR(h.engine.time().game, 1.5, 1e-5);
  // A negative length runs no frame.
  slow.runSeconds(-1.0);
  EXPECT_EQ(h.engine.time().frame, 75u);
}

// Asks the game to quit on its third frame.
class Quitter : public Component {
 public:
  std::string_view typeName() const override { return "Quitter"; }
  void update() override {
    if (engine().time().frame == 3) engine().service<App>().quit();
  }
};

TEST(HeadlessRunner, AScriptEndsWhenTheGameQuits) {
  Harness h("");
  h.engine.scene().create("q").add<Quitter>();
  // The wait alone would take 6000 frames. Play ends at frame 3, still returns true, and the tap
  // never happens.
  EXPECT_TRUE(h.play("wait 100\ntap 0 0"));
  EXPECT_EQ(h.engine.time().frame, 3u);
  EXPECT_TRUE(h.runner.quitRequested());
  EXPECT_EQ(h.events("quit").size(), 1u);
}

}  // namespace
}  // namespace bake::testing
