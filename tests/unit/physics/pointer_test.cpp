#include <gtest/gtest.h>

#include "physics_helpers.hpp"

namespace bake::test {
namespace {

TEST(Pointer, PressGoesToTheNearestColliderAlongTheRay) {
  World w;
  w.box("table", {0.0f, 0.0f, 1.0f}, {6, 6});
  // Boxes are 0.2 deep, so this front face is at z -1.1 and the table's at 0.9: the spoon is
  // nearer to the camera at z -10.
  w.box("spoon", {0.2f, 0.0f, -1.0f});
  w.press({0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), Events{"spoon: down"});
  EXPECT_EQ(w.e.findSystem<PointerSystem>()->pressedObject()->name(), "spoon");
  // Ends the first press, and the take below drops its up event, so that the second press starts
  // clean.
  w.release({0.0f, 0.0f});
  w.step();
  w.take();

  w.press({2.0f, 2.0f});  // only the table is there
  w.step();
  EXPECT_EQ(w.take(), Events{"table: down"});
}

TEST(Pointer, EqualDistanceGoesToWhatIsDrawnOnTopThenToTheLaterObject) {
  struct Case {
    const char* what;
    int firstOrder;
    int secondOrder;
    const char* winner;
  };
  for (const Case& k :
       {Case{"higher order first", 5, 1, "first"}, Case{"higher order second", 1, 5, "second"},
        Case{"same order", 2, 2, "second"}}) {
    World w;
    // Both boxes have the same place and size, so distance cannot decide between them.
    w.box("first", {}).add<Sprite>().sortingOrder = k.firstOrder;
    w.box("second", {}).add<Sprite>().sortingOrder = k.secondOrder;
    w.press({0.1f, 0.1f});
    w.step();
    EXPECT_EQ(w.take(), Events{std::string(k.winner) + ": down"}) << k.what;
  }

  // A button whose picture is a child is drawn with its child's order.
  World w;
  // The button is made before the panel and has no sprite itself, so it would lose a tie. Only the
  // child's 9 against the panel's 5 lets it win.
  auto& button = w.box("button", {});
  w.box("panel", {}).add<Sprite>().sortingOrder = 5;
  w.e.scene().create("picture", &button).add<Sprite>().sortingOrder = 9;
  w.press({0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), Events{"button: down"});
}

TEST(Pointer, DragEveryHeldFrameAndReleaseReachesThePressedObjectAnywhere) {
  World w;
  w.box("salt", {-2.0f, 0.0f, 0.0f});
  w.box("bowl", {2.0f, 0.0f, 0.0f});
  w.press({-2.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), Events{"salt: down"});  // no drag in the frame of the press
  w.step(3);                                  // the finger stays still
  EXPECT_EQ(w.take(), (Events{"salt: drag", "salt: drag", "salt: drag"}));
  w.move({2.0f, 0.0f});  // over the bowl: the salt still has the pointer
  w.step();
  EXPECT_EQ(w.take(), Events{"salt: drag"});
  w.release({2.0f, 0.0f});
  w.step();
  // The frame of the release sends up without a drag, and the bowl under the pointer gets nothing.
  EXPECT_EQ(w.take(), Events{"salt: up"});
  w.step(2);
  EXPECT_EQ(w.take(), Events{});
  EXPECT_EQ(w.e.findSystem<PointerSystem>()->pressedObject(), nullptr);
}

// A cancel (the window hid mid-drag) is the pressed object's release, wherever the pointer is;
// the pointer moving afterwards, over the bowl, drags nothing. A press cancelled before its
// frame never reaches anything.
TEST(Pointer, ACancelEndsThePressAndLaterMovesDragNothing) {
  World w;
  w.box("salt", {-2.0f, 0.0f, 0.0f});
  w.box("bowl", {2.0f, 0.0f, 0.0f});
  w.press({-2.0f, 0.0f});
  w.step(2);
  EXPECT_EQ(w.take(), (Events{"salt: down", "salt: drag"}));
  w.e.input().cancelPointer();
  w.step();
  EXPECT_EQ(w.take(), Events{"salt: up"});
  EXPECT_TRUE(w.e.input().pointerWentUp());
  EXPECT_TRUE(w.e.input().pointerCanceled());
  EXPECT_FALSE(w.e.input().pointerHeld());
  w.move({2.0f, 0.0f});
  w.step(3);
  w.release({2.0f, 0.0f});  // the button, lifted while the window was hidden, comes back up
  w.step();
  EXPECT_EQ(w.take(), Events{});
  EXPECT_FALSE(w.e.input().pointerCanceled());

  w.press({-2.0f, 0.0f});
  w.e.input().cancelPointer();
  w.step(2);
  EXPECT_EQ(w.take(), Events{});
  EXPECT_FALSE(w.e.input().pointerWentUp());

  // A tap that ended before the cancel is a tap.
  w.press({2.0f, 0.0f});
  w.release({2.0f, 0.0f});
  w.e.input().cancelPointer();
  w.step();
  EXPECT_EQ(w.take(), (Events{"bowl: down", "bowl: up"}));
  EXPECT_FALSE(w.e.input().pointerCanceled());
}

TEST(Pointer, PressAndReleaseBetweenTwoFramesSendsDownThenUp) {
  World w;
  w.box("egg", {});
  w.press({0.0f, 0.0f});
  // Both wait for the same frame, so a tap shorter than a frame is not lost, and no drag comes
  // between.
  w.release({0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), (Events{"egg: down", "egg: up"}));
}

TEST(Pointer, DisabledCollidersAndInactiveObjectsCannotBePressed) {
  World w;
  w.box("table", {0.0f, 0.0f, 1.0f}, {6, 6});
  auto& lid = w.box("lid", {0.0f, 0.0f, -1.0f});
  // The lid and the ghost both lie in front of the table, so either would take the press if it
  // still counted.
  auto& ghost = w.box("ghost", {0.0f, 0.0f, -2.0f});
  lid.get<BoxCollider>()->setEnabled(false);
  ghost.setActive(false);
  w.press({0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), Events{"table: down"});
}

TEST(Pointer, DestroyingThePressedObjectEndsDelivery) {
  World w;
  auto& egg = w.box("egg", {});
  w.press({0.0f, 0.0f});
  w.step(2);
  EXPECT_EQ(w.take(), (Events{"egg: down", "egg: drag"}));
  egg.destroy();
  w.step(2);
  EXPECT_EQ(w.e.findSystem<PointerSystem>()->pressedObject(), nullptr);
  // This box lies under the pointer at the release but was never pressed, so it must get no up.
  // The empty list also covers the two frames after the destruction.
  auto& next = w.box("egg2", {});
  w.release({0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), Events{});
  (void)next;
}

TEST(Pointer, WideScreenReachesObjectsBesideTheDesignFrame) {
  World w;
  w.e.setScreenSize({2520.0f, 1080.0f});
  w.box("jar", {6.5f, -2.5f, 0.0f});
  // The view is 14 wide and 6 high around the origin, so the jar is at pixel (2430, 90), with y
  // counted from the bottom. At 1280 x 720 the same height would reach only to about x 5.33. The
  // position is worked out by hand, without the camera's own projection.
  w.e.input().queuePointerPress({2520.0f * (6.5f + 7.0f) / 14.0f, 1080.0f * 0.5f / 6.0f});
  w.step();
  EXPECT_EQ(w.take(), Events{"jar: down"});
}

}  // namespace
}  // namespace bake::test
