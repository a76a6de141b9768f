#include <gtest/gtest.h>

#include "platform/tween/tween.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/every_frame_late.hpp"
#include "toolkit/next_button.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

// Counts the frame's updates.
class UpdateCounter : public Component {
 public:
  std::string_view typeName() const override { return "UpdateCounter"; }
  void update() override { ++updates; }
  int updates = 0;
};

// Notes, late in each frame, how many updates the counter beside it has seen.
class LateWatcher : public EveryFrameLate {
 public:
  std::string_view typeName() const override { return "LateWatcher"; }
  int lateRuns = 0;
  int updatesSeen = -1;

 protected:
  void late() override {
    ++lateRuns;
    updatesSeen = gameObject().require<UpdateCounter>().updates;
  }
};

class StationHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.loadFile(toolkitFixture("effects")));
    p.frame();
  }
  TestPlayer p;
};

// The late work comes at once when the component is enabled, then once a frame after that frame's
// updates; disabled, it rests; enabled again, it goes on.
TEST_F(StationHelpers, EveryFrameLateRunsOnceAFrameAfterTheUpdatesWhileEnabled) {
  GameObject& a = *p.find("a");
  auto& counter = a.add<UpdateCounter>();
  auto& watcher = a.add<LateWatcher>();
  EXPECT_EQ(watcher.lateRuns, 1);
  p.frames(5);
  EXPECT_EQ(watcher.updatesSeen, counter.updates);
  const int runs = watcher.lateRuns;
  p.frames(3);
  EXPECT_EQ(watcher.lateRuns, runs + 3);
  watcher.setEnabled(false);
  p.frames(3);
  EXPECT_EQ(watcher.lateRuns, runs + 3);
  watcher.setEnabled(true);
  p.frames(2);
  EXPECT_GT(watcher.lateRuns, runs + 3);
  EXPECT_EQ(watcher.updatesSeen, counter.updates);
}

// The Next button waits half a second, springs to its place over one second with an elastic
// overshoot, and pulses there; bringInNext leaves the pulse to its caller.
TEST_F(StationHelpers, TheNextButtonSpringsInToItsPlaceAndPulses) {
  for (bool pulsing : {true, false}) {
    SCOPED_TRACE(pulsing ? "springInNext" : "bringInNext");
    GameObject& next = p.engine().scene().create("Next");
    next.setLocalPosition({0.0f, 6.0f, 0.0f});
    if (pulsing)
      springInNext(p.engine().scene(), {2.0f, -1.0f});
    else
      EXPECT_EQ(&bringInNext(p.engine().scene(), {2.0f, -1.0f}), &next);
    p.wait(0.45);
    EXPECT_FLOAT_EQ(next.position().y, 6.0f);  // still waiting
    float lowest = next.position().y;
    for (int i = 0; i < 66; ++i) {
      p.frame();
      lowest = std::min(lowest, next.position().y);
    }
    EXPECT_LT(lowest, -1.0f);  // it overshoots its place
    EXPECT_NEAR(next.position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(next.position().y, -1.0f, 1e-3f);
    EXPECT_EQ(next.get<ScaleBtnEffect>() != nullptr, pulsing);
    next.setName("Gone");
  }
}

}  // namespace
}  // namespace bake::test
