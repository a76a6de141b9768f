/*
 * Adds looping effects to fixture objects, steps a scripted player and compares the sampled scale,
 * rotation, position or alpha with the expected motion. Sampled runs are mostly judged by their
 * extremes and by the sample nearest to a value within a time window, which leaves room for frame
 * steps. The effects keep running once added, so tests that need a clean start use a fresh player
 * or another object. Random blinking is held to bounds rather than fixed times, and the guide
 * arrow is judged by what remains on the object after the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/blink_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/guide_arrow.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

// Records the object's rotation when it starts: added right after an effect, it sees what the
// effect's own start did.
class StartSpy : public Component {
 public:
  std::string_view typeName() const override { return "StartSpy"; }
  void start() override { rotationAtStart = gameObject().rotation(); }
  float rotationAtStart = 0.0f;
};

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.loadFile(toolkitFixture("effects")));
    p.frame();
  }
  // The name must exist in the fixture, since the result of find is dereferenced at once.
  GameObject& obj(const std::string& name) { return *p.find(name); }
  float alphaOf(const std::string& name) { return obj(name).get<Sprite>()->color.a; }

  TestPlayer p;
};

TEST_F(EffectsTest, ScaleBtnEffectPulsesBetweenTheStartScaleAndOnePointOne) {
  GameObject& big = obj("big");  // start scale 2
  // The other end of the pulse is 1.1 itself, not 1.1 times the start. From 2 the scale falls to
  // 1.1 at about 0.5 s, is back at 2 by 1 s and falls again by 1.5 s.
  big.add<ScaleBtnEffect>();
  const auto s = watch(p, 2.0, [&] { return big.localScale().x; });
  EXPECT_NEAR(nearest(s, 1.1f, 0.4, 0.6).v, 1.1f, 0.01f);
  EXPECT_NEAR(nearest(s, 2.0f, 0.9, 1.1).v, 2.0f, 0.01f);
  EXPECT_NEAR(nearest(s, 1.1f, 1.4, 1.6).v, 1.1f, 0.01f);
  // Elastic: it swings past 1.1 on the way there, then settles.
  EXPECT_LT(minOf(s), 1.1f);
  EXPECT_FLOAT_EQ(big.localScale().y, big.localScale().x);
  EXPECT_FLOAT_EQ(big.localScale().z, 1.0f);
}

TEST_F(EffectsTest, ButtonEffectTurnsFiveDegreesThenRocksToMinusFive) {
  GameObject& a = obj("a");
  a.add<ButtonEffect>();
  auto& spy = a.add<StartSpy>();
  p.frame();
  EXPECT_FLOAT_EQ(spy.rotationAtStart, 5.0f);
  // One swing from 5 to -5 is 10 degrees, about 0.22 s at this speed, so two seconds hold several
  // full swings and both ends are reached.
  const auto s = watch(p, 2.0, [&] { return a.rotation(); });
  // 45 degrees a second: within one frame step (0.75 degrees) of each end.
  EXPECT_NEAR(maxOf(s), 5.0f, 0.8f);
  EXPECT_NEAR(minOf(s), -5.0f, 0.8f);
  // The tolerance here covers rounding only: the rocking may stop a little short of an end between
  // frames, but must not pass it.
  EXPECT_LE(maxOf(s), 5.0f + 1e-3f);
  EXPECT_GE(minOf(s), -5.0f - 1e-3f);
}

TEST_F(EffectsTest, ASecondButtonEffectTurnsByAnotherFiveDegreesAtOnce) {
  GameObject& a = obj("a");
  a.add<ButtonEffect>();
  // Lets the first effect rock for a while, so the second starts from an angle in mid-swing. This
  // tells adding 5 degrees apart from setting the angle to 5.
  p.wait(0.5);
  const float before = a.rotation();
  a.add<ButtonEffect>();
  auto& spy = a.add<StartSpy>();
  p.frame();
  EXPECT_FLOAT_EQ(spy.rotationAtStart, before + 5.0f);
  // And then it rocks: it keeps moving, never further out than the new start or -5.
  const auto s = watch(p, 2.0, [&] { return a.rotation(); });
  // A range above 5 degrees cannot come from the initial turn alone, so it shows that the rocking
  // goes on.
  EXPECT_GT(maxOf(s) - minOf(s), 5.0f);
  EXPECT_LE(maxOf(s), before + 5.0f + 1e-3f);
  EXPECT_GE(minOf(s), -5.0f - 1e-3f);
}

TEST_F(EffectsTest, ArrowsBobAwayFromTheirStartAndBack) {
  // The step is the far end of each bob. LeftArrowEffect moves towards positive x and
  // RightArrowEffect towards negative x.
  const struct {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec2 step;
  } cases[] = {
      {"down", [](GameObject& o) { o.add<DownArrowEffect>(); }, {0.0f, -0.2f}},
      {"up", [](GameObject& o) { o.add<UpArrowEffect>(); }, {0.0f, 0.2f}},
      {"left", [](GameObject& o) { o.add<LeftArrowEffect>(); }, {0.2f, 0.0f}},
      {"right", [](GameObject& o) { o.add<RightArrowEffect>(); }, {-0.2f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each direction gets its own player, so no earlier bob is still moving the object.
    TestPlayer q;
    ASSERT_TRUE(q.loadFile(toolkitFixture("effects")));
    GameObject& a = *q.find("a");  // at (1, 1, 0.5)
    c.add(a);
    std::vector<Sample> along, across;
    // A step of 0.2 times 5 has length 1, so the dot product below gives the distance along the
    // bob and the cross product the sideways drift. For "down", a displacement of (0, -0.2) gives
    // 0.2 along and 0 across.
    const Vec2 dir = c.step * 5.0f;  // unit length
    for (int i = 0; i < 90; ++i) {
      q.frame();
      // The object's depth is 0.5, but z is not used below, so 0 will do here.
      const Vec3 d = a.position() - Vec3{1.0f, 1.0f, 0.0f};
      along.push_back({q.engine().time().game, d.x * dir.x + d.y * dir.y});
      across.push_back({q.engine().time().game, d.x * dir.y - d.y * dir.x});
    }
    // Times are counted from the first recorded frame, since the clock had already run when the
    // effect was added.
    const double t0 = along.front().t;
    EXPECT_NEAR(nearest(along, 0.2f, t0 + 0.4, t0 + 0.6).v, 0.2f, 1e-3f);
    EXPECT_NEAR(nearest(along, 0.0f, t0 + 0.9, t0 + 1.1).v, 0.0f, 1e-3f);
    EXPECT_LE(maxOf(along), 0.2f + 1e-4f);
    EXPECT_GE(minOf(along), -1e-4f);
    EXPECT_NEAR(minOf(across), 0.0f, 1e-4f);
    EXPECT_NEAR(maxOf(across), 0.0f, 1e-4f);
  }
}

TEST_F(EffectsTest, ArrowEffectSqueezesOnlyTheWidth) {
  GameObject& a = obj("a");
  a.add<ArrowEffect>();
  const auto s = watch(p, 1.0, [&] { return a.localScale().x; });
  // 0.02 at 0.1 a second: 0.2 s each way.
  EXPECT_NEAR(nearest(s, 0.98f, 0.15, 0.3).v, 0.98f, 1e-3f);
  EXPECT_NEAR(nearest(s, 1.0f, 0.35, 0.5).v, 1.0f, 1e-3f);
  EXPECT_GE(minOf(s), 0.98f - 1e-4f);
  EXPECT_LE(maxOf(s), 1.0f + 1e-4f);
  EXPECT_FLOAT_EQ(a.localScale().y, 1.0f);
}

TEST_F(EffectsTest, LoopRotateSpinsClockwiseThreeTurnsAndStartsOver) {
  GameObject& a = obj("a");
  a.add<LoopRotate>();
  const auto s = watch(p, 26.0, [&] { return a.rotation(); });
  // A full cycle is 1080 / 45 = 24 s. At 25 s the formula gives -1125 while the object is near
  // -45; the two differ by three whole turns, which the wrapping removes.
  for (double t : {1.0, 12.0, 23.5, 25.0}) {
    SCOPED_TRACE(t);
    const Sample x = at(s, t);
    // 45 degrees a second; the spin may begin a frame after the sample clock.
    EXPECT_NEAR(wrapDegrees(x.v - static_cast<float>(-45.0 * x.t)), 0.0f, 1.6f);
  }
  EXPECT_GE(minOf(s), -1080.0f - 1e-3f);
  EXPECT_LE(maxOf(s), 1e-3f);
  // Just before the restart the angle is close to -1080, so a value above -10 in this window can
  // only follow the jump back.
  EXPECT_GT(nearest(s, 0.0f, 24.0, 24.2).v, -10.0f);  // back to the start after 24 s
}

TEST_F(EffectsTest, BlinkEffectAlternatesWithRandomWaitsOfUpToOneSecond) {
  GameObject& lamp = obj("lamp");
  auto& blink = lamp.add<BlinkEffect>();
  p.frame();
  EXPECT_FLOAT_EQ(alphaOf("lamp"), 0.0f);  // hidden first
  int toggles = 0;
  double lastToggle = p.engine().time().game;
  // Matches the hidden state checked above, so the first change counted is the lamp coming on.
  float last = 0.0f;
  for (int i = 0; i < 300; ++i) {
    p.frame();
    const Color c = lamp.get<Sprite>()->color;
    EXPECT_TRUE(c == Color::white(0.0f) || c == Color::white(1.0f));
    EXPECT_GE(blink.currentWait(), 0.0f);
    EXPECT_LE(blink.currentWait(), 1.0f);
    if (c.a != last) {
      ++toggles;
      lastToggle = p.engine().time().game;
      last = c.a;
    }
    // The longest wait is one second, and a change is seen only at the end of a frame, hence the
    // extra 1/60.
    EXPECT_LE(p.engine().time().game - lastToggle, 1.0 + 1.0 / 60 + 1e-6);
  }
  // 300 frames are five seconds. With at most about 1.017 s between changes, four always fit.
  EXPECT_GE(toggles, 4);
  // The blinking draws from the effects' own numbers: the game's numbers (the customers' orders)
  // are where a game without the blinking lamp would have them.
  TestPlayer plain;
  EXPECT_EQ(p.engine().random().range(0, 1000000), plain.engine().random().range(0, 1000000));
}

TEST_F(EffectsTest, RemovingBlinkEffectLeavesTheSpriteAsItWas) {
  for (float state : {1.0f, 0.0f}) {
    SCOPED_TRACE(state);
    // Each state has its own lamp, so the second round starts on a sprite the first never touched.
    GameObject& lamp = obj(state == 1.0f ? "lamp" : "lamp2");
    auto& blink = lamp.add<BlinkEffect>();
    p.frame();
    // Wait for a change into `state`, then remove the effect in that frame.
    float prev = alphaOf(lamp.name());
    ASSERT_TRUE(p.waitUntil(
        [&] {
          const float now = alphaOf(lamp.name());
          const bool changed = now != prev && now == state;
          // Updated on each call, so the condition detects a change into the state and not a lamp
          // that was already in it.
          prev = now;
          return changed;
        },
        5.0));
    lamp.remove(blink);
    // Two seconds outlast the longest wait of one, so a change still pending after the removal
    // would show up here.
    const auto s = watch(p, 2.0, [&] { return alphaOf(lamp.name()); });
    EXPECT_FLOAT_EQ(minOf(s), state);
    EXPECT_FLOAT_EQ(maxOf(s), state);
  }
}

TEST_F(EffectsTest, ReadyEffectWaitsThenShowsAndHidesEveryPointTwoSeconds) {
  GameObject& lamp = obj("lamp");
  // An alpha of 0.5 is neither shown nor hidden, so the sample at 0.1 s proves that the effect has
  // not yet touched the sprite.
  lamp.get<Sprite>()->color = Color{1.0f, 0.5f, 0.5f, 0.5f};
  lamp.add<ReadyEffect>();
  const auto s = watch(p, 1.0, [&] { return alphaOf("lamp"); });
  const struct {
    double t;
    float alpha;
  } cases[] = {{0.1, 0.5f}, {0.3, 1.0f}, {0.5, 0.0f}, {0.7, 1.0f}, {0.9, 0.0f}};
  // The sample times lie midway between changes, so a change that comes one frame late does not
  // alter the result.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(at(s, c.t).v, c.alpha) << "at " << c.t;
  // Shown and hidden are white, whatever the tint was.
  const Color now = lamp.get<Sprite>()->color;
  EXPECT_TRUE(now == Color::white(0.0f) || now == Color::white(1.0f));
}

TEST_F(EffectsTest, GuideArrowLeavesOneBobAroundTheNewPlace) {
  GameObject& arrow = obj("arrow");
  arrow.add<DownArrowEffect>();
  arrow.add<LeftArrowEffect>();
  // Both bobs are under way by now, so the arrow is off its start on both axes when it is sent to
  // the new place.
  p.wait(0.3);
  guideArrowTo(p.engine().scene(), "arrow", 2.0f, -1.0f);
  EXPECT_TRUE(p.hasLog("in down arrow"));
  EXPECT_EQ(arrow.position(), (Vec3{2.0f, -1.0f, 0.0f}));
  EXPECT_EQ(arrow.get<Sprite>()->color, Color::white(1.0f));
  // Position and colour are checked straight after the call, the remaining components and tweens a
  // frame later.
  p.frame();
  EXPECT_EQ(arrow.getAll<DownArrowEffect>().size(), 1u);
  EXPECT_EQ(arrow.get<LeftArrowEffect>(), nullptr);
  // A single tween means those of the two earlier bobs are gone. A leftover one would pull the
  // arrow back towards its old place.
  EXPECT_EQ(p.engine().system<TweenRunner>().tweensOf(arrow).size(), 1u);
  std::vector<Sample> ys;
  for (int i = 0; i < 90; ++i) {
    p.frame();
    EXPECT_NEAR(arrow.position().x, 2.0f, 1e-5f);
    ys.push_back({p.engine().time().game, arrow.position().y});
  }
  // The new bob starts from y = -1 and reaches down 0.2 to -1.2. The 90 frames, 1.5 s, cover more
  // than one bob.
  EXPECT_NEAR(minOf(ys), -1.2f, 1e-3f);
  EXPECT_LE(maxOf(ys), -1.0f + 1e-4f);
}

TEST_F(EffectsTest, GuideArrowWithoutItsArrowStopsAfterTheLogLine) {
  // The call throws instead of returning quietly, and the line found afterwards was written before
  // the lookup failed.
  EXPECT_THROW(guideArrowTo(p.engine().scene(), "Arrow1", 0.0f, 0.0f), MissingObject);
  EXPECT_TRUE(p.hasLog("in down arrow"));
}

}  // namespace
}  // namespace bake::test
