// The rules both front ends give the game their mouse and fingers by (the window's SDL events
// and the page's pointer events go through the same tracker).
#include <gtest/gtest.h>

#include "platform/core/pointer_tracker.hpp"

namespace bake {
namespace {

struct Rig {
  PointerTracker tracker;
  Input input;
  // The frame after the events: what the game sees.
  void frame() { input.latch(); }
  const Touch* touch(int fingerId) const {
    for (const Touch& t : input.touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
};

TEST(PointerTracker, ALiftedFingerGivesItsIdToTheNextFingerDown) {
  Rig r;
  r.tracker.fingerDown(r.input, 1001, {10, 10});
  r.tracker.fingerDown(r.input, 1002, {20, 20});
  r.tracker.fingerDown(r.input, 1003, {30, 30});
  r.frame();
  ASSERT_EQ(r.input.touches().size(), 3u);
  r.tracker.fingerUp(r.input, 1002, {20, 20}, TouchPhase::Ended);
  r.frame();
  r.tracker.fingerDown(r.input, 1004, {40, 40});
  r.frame();
  ASSERT_NE(r.touch(1), nullptr);
  EXPECT_EQ(r.touch(1)->position.x, 40.0f);
  EXPECT_EQ(r.touch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(r.touch(0)->phase, TouchPhase::Stationary);
}

TEST(PointerTracker, AFingerTakenAwayEndsCanceledAndLetsThePointerGo) {
  Rig r;
  r.tracker.fingerDown(r.input, 7, {10, 10});
  r.frame();
  EXPECT_TRUE(r.input.pointerWentDown());
  r.tracker.fingerUp(r.input, 7, {12, 10}, TouchPhase::Canceled);
  r.frame();
  ASSERT_NE(r.touch(0), nullptr);
  EXPECT_EQ(r.touch(0)->phase, TouchPhase::Canceled);
  EXPECT_TRUE(r.input.pointerWentUp());
  EXPECT_FALSE(r.input.pointerHeld());
  // Moves and lifts of a finger no longer tracked are nobody's.
  r.tracker.fingerMove(r.input, 7, {50, 50});
  r.tracker.fingerUp(r.input, 7, {50, 50}, TouchPhase::Ended);
  r.frame();
  EXPECT_TRUE(r.input.touches().empty());
  EXPECT_FALSE(r.input.pointerWentUp());
}

TEST(PointerTracker, WhoeverCameFirstHoldsThePointer) {
  {
    SCOPED_TRACE("a finger first: the mouse neither presses nor moves the pointer");
    Rig r;
    r.tracker.fingerDown(r.input, 3, {10, 10});
    r.tracker.mouseDown(r.input, {90, 90});
    r.tracker.mouseMove(r.input, {95, 95});
    r.frame();
    EXPECT_EQ(r.input.pointerPosition().x, 10.0f);
    r.tracker.mouseUp(r.input, {95, 95});
    r.frame();
    EXPECT_TRUE(r.input.pointerHeld());
  }
  {
    SCOPED_TRACE("the mouse first: a finger is a touch but not the pointer; a second press waits");
    Rig r;
    r.tracker.mouseDown(r.input, {90, 90});
    r.frame();
    r.tracker.fingerDown(r.input, 3, {10, 10});
    r.tracker.mouseDown(r.input, {80, 80});
    r.frame();
    EXPECT_EQ(r.input.touches().size(), 1u);
    EXPECT_FALSE(r.input.pointerWentDown());
    EXPECT_EQ(r.input.pointerPosition().x, 90.0f);
    r.tracker.fingerUp(r.input, 3, {10, 10}, TouchPhase::Ended);
    r.frame();
    EXPECT_TRUE(r.input.pointerHeld());
    r.tracker.mouseUp(r.input, {85, 85});
    r.frame();
    EXPECT_TRUE(r.input.pointerWentUp());
  }
}

// A hand resting at the screen's edge hands the pointer to the child's finger; a finger that
// came down away from the edge, or a hand that has moved, keeps it. One finger at a time
// (multi-touch off), as the game plays.
TEST(PointerTracker, AHandRestingAtTheEdgeHandsThePointerToTheNextFinger) {
  struct Case {
    const char* what;
    Vec2 firstAt;
    Vec2 firstMovesTo;  // where the first finger is when the second comes down
    bool handsOver;
  };
  const Case cases[] = {
      {"a palm resting on the left edge", {6, 400}, {6, 400}, true},
      {"a palm resting on the bottom edge", {600, 10}, {605, 12}, true},
      {"a finger in the middle", {600, 400}, {600, 400}, false},
      {"a finger at the edge that moved off it", {6, 400}, {200, 400}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.input.setMultiTouchEnabled(false);
    r.tracker.setScreen({1280, 720});
    r.tracker.fingerDown(r.input, 1, c.firstAt);
    r.frame();
    ASSERT_TRUE(r.input.pointerWentDown());
    r.tracker.fingerMove(r.input, 1, c.firstMovesTo);
    r.frame();
    r.tracker.fingerDown(r.input, 2, {640, 360});
    r.frame();
    if (!c.handsOver) {
      EXPECT_TRUE(r.input.pointerHeld());
      EXPECT_FALSE(r.input.pointerWentUp());
      EXPECT_EQ(r.input.pointerPosition().x, c.firstMovesTo.x);
      continue;
    }
    // The resting press ends as a cancel in this frame; the finger presses in the next.
    EXPECT_TRUE(r.input.pointerWentUp());
    EXPECT_TRUE(r.input.pointerCanceled());
    EXPECT_FALSE(r.input.pointerWentDown());
    r.tracker.afterFrame(r.input);
    r.frame();
    EXPECT_TRUE(r.input.pointerWentDown());
    EXPECT_EQ(r.input.pointerPosition().x, 640.0f);
    r.tracker.fingerUp(r.input, 2, {640, 360}, TouchPhase::Ended);
    r.frame();
    EXPECT_TRUE(r.input.pointerWentUp());
    EXPECT_FALSE(r.input.pointerCanceled());
  }
}

}  // namespace
}  // namespace bake
