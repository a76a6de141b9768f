/*
 * Drives draggable objects through a scripted player that loads the "drag" fixture scene and steps
 * it frame by frame. A test subclass overrides the press, drag and release hooks to append words
 * to a static list, so tests can check which hooks ran and in what order. The drag hook runs on
 * frames after the press, not in the press itself, so the gestures step frames or move the finger
 * before looking for its effects. Other tests check the drop bounds, the listener list and the
 * ingredient's sorting orders and bowl test by direct calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "toolkit/drag.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

using ::testing::ElementsAre;

// A scene drag as the levels write them: sounds, a drop area and a return to rest.
class TestDrag : public DragFrame {
 public:
  TestDrag() {
    // The sound tests expect these names as the sources of the played events. "touch" is also a
    // scene object, which one test destroys.
    pressSound = "touch";
    releaseSound = "chun";
  }
  std::string_view typeName() const override { return "TestDrag"; }

  // What the rules did, kept outside the component, which a drop destroys.
  static inline std::vector<std::string> calls;
  // Empty by default, so dragging drops nothing until a test sets an area.
  std::optional<DropArea> area;
  bool returnOnRelease = false;

 protected:
  void pressRules() override { calls.push_back("press"); }
  // "drag" is recorded before the bounds check and "drop" once drop() has returned. After drop()
  // only the static list is written, so no member of the dropped component is read.
  void dragRules(Vec2 p) override {
    calls.push_back("drag");
    if (area && area->contains(p)) {
      drop();
      calls.push_back("drop");
    }
  }
  void releaseRules() override {
    calls.push_back("release");
    if (returnOnRelease) returnTo({0.0f, 0.0f});
  }
};

class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is static and outlives each test, so entries from the previous one would break the
    // order checks.
    TestDrag::calls.clear();
    // Has to come before the load, which creates the box's TestDrag from the scene file.
    p.registry().add<TestDrag>("TestDrag");
    ASSERT_TRUE(p.loadFile(toolkitFixture("drag")));
    p.frame();
    drag = p.find("box")->get<TestDrag>();
    ASSERT_NE(drag, nullptr);
  }
  std::vector<std::string> soundSources() {
    std::vector<std::string> out;
    for (const auto& s : p.soundEvents()) out.push_back(s.source);
    return out;
  }
  GameObject& box() { return *p.object("box"); }

  TestPlayer p;
  // Not valid after a drop. A test that drops asks box() for the component again instead of using
  // this pointer.
  TestDrag* drag = nullptr;
};

TEST_F(DragTest, AGrabNearTheEdgeKeepsThatPointUnderTheFingerAndPinsDepthToZero) {
  ASSERT_TRUE(p.press(0.8f, 0.8f));  // the box is 2 x 2 around (0, 0) at depth 3
  // The offset is object minus finger: 0 - 0.8 = -0.8. It is added to the finger later, so moving
  // to (2.8, 1.8) puts the box at (2, 1).
  EXPECT_NEAR(drag->grabOffset().x, -0.8f, 1e-3f);
  EXPECT_NEAR(drag->grabOffset().y, -0.8f, 1e-3f);
  EXPECT_THAT(soundSources(), ElementsAre("touch"));
  p.frame();  // the first drag frame, the finger still
  EXPECT_NEAR(box().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(box().position().y, 0.0f, 1e-3f);
  EXPECT_EQ(box().position().z, 0.0f);
  ASSERT_TRUE(p.moveTo(2.8f, 1.8f, 0.2));
  EXPECT_NEAR(box().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(box().position().y, 1.0f, 1e-3f);
  // Only the first and last entries are compared, so the number of drag frames in the move does
  // not matter.
  EXPECT_EQ(TestDrag::calls.front(), "press");
  EXPECT_EQ(TestDrag::calls.back(), "drag");
}

TEST_F(DragTest, PressedInsideADropAreaItDropsOnTheFirstDragFrame) {
  drag->area = DropArea{-1.0f, 1.0f, -1.0f, 1.0f};
  ASSERT_TRUE(p.press("box"));
  // The press alone does not test the area, even though the box already rests inside it.
  EXPECT_THAT(TestDrag::calls, ElementsAre("press"));
  p.frame();
  EXPECT_THAT(TestDrag::calls, ElementsAre("press", "drag", "drop"));
  // Gone, with its collider: the release and any further touch reach nothing.
  EXPECT_EQ(box().get<TestDrag>(), nullptr);
  EXPECT_EQ(box().get<BoxCollider>(), nullptr);
  p.release();
  p.frame();
  // A release that still reached the drag would add "chun" here.
  EXPECT_THAT(soundSources(), ElementsAre("touch"));
}

TEST(DropAreaBounds, TheEdgesAreOutside) {
  const DropArea area{0.0f, 2.0f, 0.0f, 2.0f};
  const struct {
    Vec2 p;
    bool in;
  } cases[] = {{{1.0f, 1.0f}, true},   {{0.001f, 1.999f}, true}, {{0.0f, 1.0f}, false},
               {{2.0f, 1.0f}, false},  {{1.0f, 0.0f}, false},    {{1.0f, 2.0f}, false},
               {{-0.5f, 1.0f}, false}, {{1.0f, 2.5f}, false}};
  for (const auto& c : cases) EXPECT_EQ(area.contains(c.p), c.in) << c.p.x << ", " << c.p.y;
}

TEST_F(DragTest, AReleaseFarAwayStillRunsTheReleaseRules) {
  drag->returnOnRelease = true;
  // Hidden before the press, so that a visible cursor at the end must come from the gesture.
  p.engine().input().setCursorVisible(false);
  ASSERT_TRUE(p.press("box"));
  ASSERT_TRUE(p.moveTo(-4.5f, -2.5f, 0.2));
  ASSERT_TRUE(p.release());
  EXPECT_EQ(TestDrag::calls.back(), "release");
  EXPECT_TRUE(p.engine().input().cursorVisible());
  EXPECT_THAT(soundSources(), ElementsAre("touch", "chun"));
  EXPECT_EQ(box().localPosition(), (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST_F(DragTest, EventsAreRaisedAfterTheRulesOfEachMoment) {
  std::vector<std::string> seen;
  // Each of these two listeners notes the latest rule call at the moment it runs. Raised before
  // its rules, the down event would find no "press" in the list.
  auto down = makeListener([&] { seen.push_back("down after " + TestDrag::calls.back()); });
  auto move = makeListener([&] { seen.push_back("move"); });
  auto up = makeListener([&] { seen.push_back("up after " + TestDrag::calls.back()); });
  drag->ActionDownEvent.add(down);
  drag->ActionMoveEvent.add(move);
  drag->ActionUpEvent.add(up);
  ASSERT_TRUE(p.press("box"));
  // Two frames give exactly two moves; neither the press nor the release adds one.
  p.frames(2);
  ASSERT_TRUE(p.release());
  EXPECT_THAT(seen, ElementsAre("down after press", "move", "move", "up after release"));
}

TEST(ActionEventList, ListenersMayRepeatAndGoOneAtATime) {
  std::string log;
  auto a = makeListener([&] { log += "a"; });
  auto b = makeListener([&] { log += "b"; });
  ActionEvent e;
  e.add(a);
  e.add(b);
  e.add(a);
  e.raise();
  EXPECT_EQ(log, "aba");
  EXPECT_TRUE(e.remove(a));  // the latest entry of a
  log.clear();
  e.raise();
  // From a, b, a the last entry went, leaving "ab". Removing the first would have left "ba".
  EXPECT_EQ(log, "ab");
  EXPECT_TRUE(e.remove(a));
  EXPECT_FALSE(e.remove(a));
  log.clear();
  e.raise();
  EXPECT_EQ(log, "b");
}

TEST_F(DragTest, AMissingSoundObjectIsReportedAndStopsThePressThere) {
  p.find("touch")->destroy();
  p.frame();
  ASSERT_TRUE(p.press("box"));
  EXPECT_TRUE(p.hasError("touch"));
  // The press still lands on the box, but the sound is looked up before pressRules, so no rule is
  // recorded.
  EXPECT_TRUE(TestDrag::calls.empty());
}

TEST_F(DragTest, PlainDragFollowsWithNoSoundsOrRules) {
  ASSERT_TRUE(p.drag("plain").to(1.0f, 1.0f));
  const Vec3 at = p.find("plain")->position();
  EXPECT_NEAR(at.x, 1.0f, 1e-3f);
  EXPECT_NEAR(at.y, 1.0f, 1e-3f);
  EXPECT_EQ(at.z, 0.0f);
  EXPECT_TRUE(p.soundEvents().empty());
  // The component survives the release, unlike a TestDrag that reaches its drop area.
  EXPECT_NE(p.find("plain")->get<Drag>(), nullptr);
}

TEST_F(DragTest, ChangeOrderShiftsTheObjectAndItsActiveDescendants) {
  auto& mix = *p.find("ingredient")->get<DragMixIngredients>();
  // The amount is added to the current orders: the ingredient rests at 60 and dot at 62, so 5
  // gives 65 and 67.
  mix.changeOrder(5);
  EXPECT_EQ(p.object("ingredient")->get<Sprite>()->sortingOrder, 65);
  EXPECT_EQ(p.object("label")->get<Sprite>()->sortingOrder, 66);
  EXPECT_EQ(p.object("dot")->get<Sprite>()->sortingOrder, 67);
  EXPECT_EQ(p.object("hiddenPart")->get<Sprite>()->sortingOrder, 70);
}

TEST_F(DragTest, DoBasicCollisonDropsOnlyStrictlyInsideTheBowl) {
  GameObject& ingredient = *p.find("ingredient");
  auto& mix = *ingredient.get<DragMixIngredients>();
  const struct {
    Vec2 at;
    bool drops;
  } cases[] = {
      {{1.16f, 1.0f}, false}, {{2.0f, 2.55f}, false}, {{3.0f, 1.0f}, false}, {{1.5f, 1.0f}, true}};
  // The row that drops has to stay last. It removes DragMixIngredients, which mix would still
  // refer to on a further pass.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x);
    ingredient.setPosition({c.at.x, c.at.y, 0.0f});
    EXPECT_EQ(mix.doBasicCollison(), c.drops);
    const bool gone = ingredient.get<DragMixIngredients>() == nullptr;
    EXPECT_EQ(gone, c.drops);
    EXPECT_EQ(ingredient.get<BoxCollider>() == nullptr, c.drops);
    EXPECT_EQ(p.object("Arrow")->get<Sprite>()->color.a, c.drops ? 0.0f : 1.0f);
    // A drop takes 50 off the orders, 60 to 10 and 62 to 12, so the ingredient and its dot keep
    // their distance of 2.
    EXPECT_EQ(ingredient.get<Sprite>()->sortingOrder, c.drops ? 10 : 60);
    EXPECT_EQ(p.object("dot")->get<Sprite>()->sortingOrder, c.drops ? 12 : 62);
  }
}

}  // namespace
}  // namespace bake::test
