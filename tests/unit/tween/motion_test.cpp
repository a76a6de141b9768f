// What tweens write: loops, ping-pong legs, punches, world and local moves, combined axes.
#include "tween_helpers.hpp"

#include "platform/core/play_options.hpp"

namespace bake::test {
namespace {

using TweenMotion = TweenTest;

struct At {
  int frame;
  float x;
};

// Runs to each frame of the path in turn and checks x there.
void expectPath(const GameObject& g, std::initializer_list<At> path,
                const std::function<void(int)>& run) {
  int done = 0;
  for (const At& a : path) {
    run(a.frame - done);
    done = a.frame;
    EXPECT_NEAR(g.position().x, a.x, 1e-3f) << "at frame " << a.frame;
  }
}

TEST_F(TweenMotion, ALoopRestartsFromTheSameStartForever) {
  o.setPosition({1.0f, 0.0f, 0.0f});
  moveTo(o, Vec2{3.0f, 0.0f}).ease(Ease::Linear).loop(LoopKind::Loop).onComplete(steps, "done");
  expectPath(o, {{30, 2.0f}, {90, 2.0f}, {135, 1.5f}, {6000 + 45, 2.5f}}, [&](int n) { run(n); });
  EXPECT_EQ(steps.completions, 0);
  EXPECT_TRUE(runner.hasTweens(o));
}

TEST_F(TweenMotion, PingPongGoesThereAndBackWithTheCurveRunBackwards) {
  moveTo(o, Vec2{2.0f, 0.0f}).ease(Ease::Linear).loop(LoopKind::PingPong);
  expectPath(o, {{30, 1.0f}, {75, 1.5f}, {105, 0.5f}, {150, 1.0f}, {240 + 15, 0.5f}},
             [&](int n) { run(n); });

  // With a curve, the way back retraces the way out: at 0.25 s into the return leg the object
  // is where it was 0.75 s into the forward leg.
  auto& g = e.scene().create("g");
  moveTo(g, Vec2{2.0f, 0.0f})
      .ease(Ease::OutQuad)
      .loop(LoopKind::PingPong)
      .onComplete(steps, "done");
  run(45);
  const float out = g.position().x;
  EXPECT_NEAR(out, 2.0f * ease(Ease::OutQuad, 0.75f), 1e-3f);
  run(30);
  EXPECT_NEAR(g.position().x, out, 1e-3f);
  run(600);
  EXPECT_EQ(steps.completions, 0);
}

TEST_F(TweenMotion, APunchShakesAndEndsExactlyWhereItBegan) {
  // Places of the kind scenes use; adding and taking away float offsets frame after frame would
  // leave most of them a rounding error off.
  const Vec3 starts[] = {{1.25f, -0.7f, 0.3f}, {2.17f, -2.88f, 0.0f}, {-4.1f, 1.3f, -1.0f},
                         {0.1f, 0.35f, 0.0f},  {-5.33f, 2.95f, 2.0f}, {3.3f, -0.15f, 0.5f}};
  for (const Vec3& start : starts) {
    SCOPED_TRACE(testing::Message() << "start " << start.x << ", " << start.y);
    o.setPosition(start);
    const int before = steps.completions;
    punchPosition(o, {0.2f, 0.5f, 0.0f}).time(0.5f).onComplete(steps, "done");
    float furthest = 0.0f;
    for (int i = 0; i < 29; ++i) {
      run(1);
      furthest = std::max(furthest, std::abs(o.position().y - start.y));
      EXPECT_EQ(o.position().z, start.z);
    }
    EXPECT_GT(furthest, 0.2f);
    run(1);
    EXPECT_EQ(steps.completions, before + 1);
    EXPECT_EQ(o.position(), start);
  }
}

// Calm mode: an elastic move keeps its length and its end, and never overshoots on the way; a
// punch shakes half as far and still ends where it began.
TEST_F(TweenMotion, CalmModeSmoothsTheCurveButKeepsTheLengthAndTheEnd) {
  e.addService(std::make_shared<PlayOptions>()).calm = true;
  moveTo(o, Vec2{2.0f, 0.0f}).time(0.5f).ease(Ease::OutElastic).onComplete(steps, "done");
  auto& shaken = e.scene().create("shaken");
  punchPosition(shaken, {0.5f, 0.0f, 0.0f}).time(0.5f);
  float most = 0.0f;
  float widest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    run(1);
    most = std::max(most, o.position().x);
    widest = std::max(widest, std::abs(shaken.position().x));
  }
  EXPECT_LE(most, 2.0f);
  EXPECT_EQ(o.position().x, 2.0f);
  EXPECT_EQ(steps.doneFrames, (std::vector<std::uint64_t>{30}));  // half a second, as without calm
  EXPECT_EQ(shaken.position().x, 0.0f);
  EXPECT_GT(widest, 0.1f);
  EXPECT_LE(widest, 0.25f);
}

TEST_F(TweenMotion, APunchRidesOnTopOfAMoveOfTheSameObject) {
  moveTo(o, Vec2{2.0f, 1.0f}).ease(Ease::Linear).time(1.0f);
  punchPosition(o, {0.3f, 0.3f, 0.0f}).time(0.5f);
  run(30);  // the punch is over: only the move is left in the position
  EXPECT_NEAR(o.position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(o.position().y, 0.5f, 1e-4f);
  run(30);
  EXPECT_EQ(o.position(), (Vec3{2.0f, 1.0f, 0.0f}));

  // A looping punch (a shaker that keeps shaking) also rests at its base when stopped.
  o.setPosition({0.0f, 0.0f, 0.0f});
  punchPosition(o, {0.0f, 0.5f, 0.0f}).speed(1.0f).loop(LoopKind::Loop);
  run(40);
  EXPECT_NE(o.position().y, 0.0f);
  stopTweens(o);
  EXPECT_EQ(o.position(), (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST_F(TweenMotion, WorldMovesEndAtTheWorldTargetUnderAMovingParent) {
  auto& parent = e.scene().create("parent");
  parent.setPosition({10.0f, 0.0f, 0.0f});
  parent.setLocalScale({2.0f, 2.0f, 1.0f});
  auto& world = e.scene().create("world", &parent);
  auto& local = e.scene().create("local", &parent);
  world.setLocalPosition({1.0f, 1.0f, 0.0f});
  local.setLocalPosition({1.0f, 1.0f, 0.0f});
  moveTo(world, Vec2{0.0f, 0.0f}).ease(Ease::Linear);
  moveLocalTo(local, Vec2{0.0f, 2.0f}).ease(Ease::Linear);
  run(30);
  parent.setPosition({-4.0f, 3.0f, 0.0f});  // the parent jumps half way through
  run(30);
  EXPECT_NEAR(world.position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(world.position().y, 0.0f, 1e-4f);
  EXPECT_EQ(local.localPosition(), (Vec3{0.0f, 2.0f, 0.0f}));
  EXPECT_NEAR(local.position().x, -4.0f, 1e-4f);
  EXPECT_NEAR(local.position().y, 7.0f, 1e-4f);
}

TEST_F(TweenMotion, UndrivenAxesKeepWhateverTheyAre) {
  o.setPosition({0.0f, 0.0f, 4.0f});
  o.setLocalScale({1.0f, 1.0f, 3.0f});
  moveTo(o, Vec2{1.0f, 1.0f}).ease(Ease::Linear);
  scaleTo(o, Vec2{2.0f, 2.0f}).ease(Ease::Linear);
  run(30);
  EXPECT_EQ(o.position().z, 4.0f);
  o.setPosition({o.position().x, o.position().y, 7.0f});  // set by someone else meanwhile
  run(30);
  EXPECT_EQ(o.position(), (Vec3{1.0f, 1.0f, 7.0f}));
  EXPECT_EQ(o.localScale(), (Vec3{2.0f, 2.0f, 3.0f}));

  // One tween on x and another on y, of different lengths, both arrive.
  moveTo(o, Axes{5.0f, std::nullopt, std::nullopt}).time(0.5f).ease(Ease::InQuad);
  moveTo(o, Axes{std::nullopt, -5.0f, std::nullopt}).time(1.0f).ease(Ease::OutQuad);
  run(30);
  EXPECT_EQ(o.position().x, 5.0f);
  EXPECT_NEAR(o.position().y, 1.0f + (-6.0f) * ease(Ease::OutQuad, 0.5f), 1e-4f);
  run(30);
  EXPECT_EQ(o.position(), (Vec3{5.0f, -5.0f, 7.0f}));
}

TEST_F(TweenMotion, RotationsAreWorldAnglesAndMayTurnSeveralTimes) {
  auto& parent = e.scene().create("parent");
  parent.setRotation(30.0f);
  auto& child = e.scene().create("child", &parent);
  rotateTo(child, -1080.0f).ease(Ease::Linear).time(2.0f);
  run(60);
  EXPECT_NEAR(child.rotation(), (30.0f - 1080.0f) / 2.0f, 1e-2f);  // from its start of 30
  run(60);
  EXPECT_EQ(child.rotation(), -1080.0f);
  EXPECT_EQ(child.localRotation(), -1110.0f);
}

}  // namespace
}  // namespace bake::test
