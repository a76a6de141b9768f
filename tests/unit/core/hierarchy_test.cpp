/*
 * Exercises the object hierarchy, scene loading and input with small objects built in each test.
 * Transforms are set on parents and read back from children, and the other way round; scene order
 * and scene loads are compared around a stepped frame, since destroying and loading take effect
 * there. Input needs no engine: events are queued, latch() turns them into the state of one frame,
 * and the queries read that state until the next latch().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "probe_component.hpp"

namespace bake::test {
namespace {

// The tolerance leaves room for float rounding in the rotations.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPositionFollowsRotatedScaledParent) {
  Engine e;
  auto& parent = e.scene().create("parent");
  auto& child = e.scene().create("child", &parent);
  parent.setLocalPosition({1, 2, 5});
  parent.setLocalRotation(90);
  parent.setLocalScale({2, 2, 1});
  child.setLocalPosition({1, 0, 1});
  // (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2) and moved by (1, 2), giving (1,
  // 4); z is 5 + 1.
  expectNear(child.position(), {1, 4, 6});
  EXPECT_FLOAT_EQ(child.rotation(), 90);
  child.setPosition({0, 0, 0});
  expectNear(child.position(), {0, 0, 0});
  // The way back: (0, 0) - (1, 2) is (-1, -2), turned by -90 degrees it is (-2, 1), halved it is
  // (-1, 0.5); z is 0 - 5.
  expectNear(child.localPosition(), {-1, 0.5f, -5});
  EXPECT_NEAR(child.right().x, 0.0f, 1e-6f);
  EXPECT_NEAR(child.right().y, 1.0f, 1e-6f);
}

TEST(Transform, RotationIsNotWrapped) {
  Engine e;
  auto& o = e.scene().create("o");
  o.setRotation(-1080);
  o.rotate(-5);
  // The three full turns are kept; a wrapped angle would read -5 or 355.
  EXPECT_FLOAT_EQ(o.rotation(), -1085);
}

TEST(Transform, ReparentKeepsTheWorldPlaceOrTheLocalOne) {
  Engine e;
  auto& a = e.scene().create("a");
  auto& b = e.scene().create("b");
  auto& item = e.scene().create("item");
  b.setLocalPosition({3, 1, 0});
  b.setLocalRotation(30);
  b.setLocalScale({0.5f, 0.5f, 1});
  item.setLocalPosition({1, 1, 0});
  // With true the world place stays, so under b the item's local values make up for the parent: a
  // turn of -30 degrees and a scale of 2.
  item.setParent(&b, true);
  expectNear(item.position(), {1, 1, 0});
  EXPECT_NEAR(item.rotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(item.lossyScale().x, 1.0f, 1e-4f);
  item.setParent(&a, false);
  EXPECT_EQ(item.parent(), &a);
  // a was never moved, so keeping the local values makes world and local position equal.
  expectNear(item.position(), item.localPosition());
  // No cycles.
  a.setParent(&item);
  // item is already a child of a, so the call changes nothing and a stays a root.
  EXPECT_EQ(a.parent(), nullptr);
}

// A scene source that builds scenes from code, for the scene-load tests.
class CodeScenes : public SceneSource {
 public:
  using Builder = std::function<void(Engine&)>;
  std::map<std::string, Builder> scenes;
  class CodePlan : public Plan {
   public:
    explicit CodePlan(Builder b) : b_(std::move(b)) {}
    void instantiate(Engine& e) override { b_(e); }

   private:
    Builder b_;
  };
  // An unknown name gives null and a message, before anything in the engine is touched. Otherwise
  // the plan gets its own copy of the builder, which runs only in instantiate().
  std::unique_ptr<Plan> prepare(const std::string& name, std::string& error) override {
    auto it = scenes.find(name);
    if (it == scenes.end()) {
      error = name + ": no such scene";
      return nullptr;
    }
    return std::make_unique<CodePlan>(it->second);
  }
};

// The place of each object in scene order, kept between walks, is the one a walk gives, however
// the hierarchy has changed since.
TEST(SceneOrder, PlacesFollowEveryChangeOfTheHierarchy) {
  Engine e;
  Scene& s = e.scene();
  auto& bowl = s.create("bowl");
  auto& spoon = s.create("spoon");
  auto& egg = s.create("egg", &bowl);
  auto places = [&] {
    std::vector<std::size_t> out;
    for (GameObject* o : s.ordered()) out.push_back(s.orderOf(*o));
    return out;
  };
  // Sorts by orderOf() instead of trusting the walk, so the places themselves are tested. The
  // lookup goes by name, so names in this scene must be unique.
  auto names = [&] {
    std::vector<std::string> out;
    for (GameObject* o : s.ordered()) out.push_back(o->name());
    std::sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
      return s.orderOf(*s.findAny(a)) < s.orderOf(*s.findAny(b));
    });
    return out;
  };
  using Names = std::vector<std::string>;
  // A parent is followed by its children before the next root: egg comes before spoon though it
  // was created later.
  EXPECT_EQ(names(), (Names{"bowl", "egg", "spoon"}));
  s.create("milk", &bowl);  // a child made later comes before the next root
  EXPECT_EQ(names(), (Names{"bowl", "egg", "milk", "spoon"}));
  egg.setParent(&spoon);
  EXPECT_EQ(names(), (Names{"bowl", "milk", "spoon", "egg"}));
  // Takes its child milk with it; after the frame the remaining places close up to 0 and 1.
  bowl.destroy();
  e.step(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(names(), (Names{"spoon", "egg"}));
  EXPECT_EQ(places(), (std::vector<std::size_t>{0, 1}));
}

TEST(SceneLoad, HappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  Engine e;
  LogCapture logs(e);
  std::vector<std::string> log;
  auto source = std::make_unique<CodeScenes>();
  source->scenes["one"] = [&](Engine& en) {
    auto& keeper = en.scene().create("keeper");
    keeper.add<Recorder>(&log, "keeper");
    keeper.dontDestroyOnLoad();
    en.scene().create("plain").add<Recorder>(&log, "plain");
  };
  source->scenes["two"] = [&](Engine& en) { en.scene().create("fresh"); };
  e.setSceneSource(std::move(source));
  ASSERT_TRUE(e.loadSceneNow("one"));
  // One frame passes before the log is cleared, so it then holds just what the second load causes,
  // not the recorders' start.
  frames(e, 1);
  log.clear();
  e.loadScene("two");
  EXPECT_NE(e.scene().find("plain"), nullptr);  // not before the end of the frame
  frames(e, 1);
  EXPECT_EQ(e.sceneName(), "two");
  EXPECT_EQ(e.scene().find("plain"), nullptr);
  EXPECT_NE(e.scene().find("keeper"), nullptr);
  EXPECT_NE(e.scene().find("fresh"), nullptr);
  // There is no line from "keeper": it went through the load without being disabled or destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"plain:disable", "plain:destroy"}));

  // A scene that cannot be prepared leaves the running one alone.
  e.loadScene("nowhere");
  frames(e, 1);
  EXPECT_EQ(e.sceneName(), "two");
  EXPECT_NE(e.scene().find("fresh"), nullptr);
  ASSERT_FALSE(logs.errors.empty());
  EXPECT_NE(logs.errors.back().find("nowhere"), std::string::npos);
}

TEST(Input, APressAndReleaseBetweenTwoFramesAreBothSeen) {
  Input in;
  in.queuePointerPress({10, 20});
  in.queuePointerRelease({12, 20});
  in.latch();
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_TRUE(in.pointerWentUp());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), (Vec2{12, 20}));
  in.latch();
  EXPECT_FALSE(in.pointerWentDown());
  EXPECT_FALSE(in.pointerWentUp());

  in.queueTouch(3, {1, 1}, TouchPhase::Began);
  in.queueTouch(3, {2, 2}, TouchPhase::Moved);
  in.latch();
  ASSERT_EQ(in.touches().size(), 1u);
  // Moved arrived in the same frame, but Began is what is reported, so the start of a touch is not
  // lost.
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.latch();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.queueTouch(3, {2, 2}, TouchPhase::Ended);
  in.latch();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  in.latch();
  EXPECT_TRUE(in.touches().empty());

  in.queueBackPress();
  in.latch();
  EXPECT_TRUE(in.backWentDown());
  EXPECT_TRUE(in.backHeld());
  in.latch();
  EXPECT_FALSE(in.backWentDown());
  EXPECT_TRUE(in.backHeld());
  in.queueBackRelease();
  in.latch();
  EXPECT_TRUE(in.backWentUp());
}

// A scene load refuses the press held across it and every press of its first moment; the
// game sees none of a refused press (no press, hold or release), and sees the next one.
TEST(Input, PressesHeldAcrossALoadOrBegunInItsFirstMomentAreNeverSeen) {
  {
    SCOPED_TRACE("held across the load");
    Input in;
    in.queuePointerPress({10, 20});
    in.latch(0.0);
    EXPECT_TRUE(in.pointerWentDown());
    // Refuses presses for 0.25 s. The one already held stays refused at 0.3 and 0.6 too, because
    // it began earlier; the pointer's position still follows the moves.
    in.refusePresses(0.25);
    for (double t : {0.1, 0.3, 0.6}) {
      in.queuePointerMove({11, 20});
      in.latch(t);
      EXPECT_FALSE(in.pointerHeld()) << t;
      EXPECT_FALSE(in.pointerWentDown()) << t;
      EXPECT_EQ(in.pointerPosition(), (Vec2{11, 20}));
    }
    in.queuePointerRelease({11, 20});
    in.latch(0.7);
    EXPECT_FALSE(in.pointerWentUp());
    in.queuePointerPress({30, 20});
    in.latch(0.8);
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_TRUE(in.pointerHeld());
  }
  // A press is dated by the latch() that takes it in. 0.24 is inside the 0.25 s, while 0.25 itself
  // is already outside.
  const struct {
    double pressAt;
    bool seen;
  } cases[] = {{0.05, false}, {0.24, false}, {0.25, true}, {1.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressAt);
    Input in;
    in.refusePresses(0.25);
    in.queuePointerPress({10, 20});
    in.queueTouch(4, {10, 20}, TouchPhase::Began);
    in.latch(c.pressAt);
    EXPECT_EQ(in.pointerWentDown(), c.seen);
    EXPECT_EQ(in.touches().size(), c.seen ? 1u : 0u);
    // Held on past the first moment, a refused press and finger stay unseen until lifted.
    in.latch(c.pressAt + 0.5);
    EXPECT_EQ(in.pointerHeld(), c.seen);
    EXPECT_EQ(in.touches().size(), c.seen ? 1u : 0u);
    in.queuePointerRelease({10, 20});
    in.queueTouch(4, {10, 20}, TouchPhase::Ended);
    in.latch(c.pressAt + 0.6);
    EXPECT_EQ(in.pointerWentUp(), c.seen);
    // The refused press and finger are forgotten once lifted: a new one counts.
    in.queuePointerPress({10, 20});
    in.queueTouch(4, {10, 20}, TouchPhase::Began);
    in.latch(c.pressAt + 0.7);
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_EQ(in.touches().size(), 1u);
  }
}

}  // namespace
}  // namespace bake::test
