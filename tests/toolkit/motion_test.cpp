/*
 * Runs turning, drifting, scrolling and trigger components on a fixture scene and reads the
 * results from transforms, material offsets, particle emitters and the info log. Motion is
 * compared with a formula in elapsed time or finger angle, so a test can check the path and not
 * only its end. Log lines count as results too. The tests of the log format and the crack names
 * call their helpers directly and need no player.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "toolkit/bg_scrollling.hpp"
#include "toolkit/collision_script.hpp"
#include "toolkit/motion_helpers.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.loadFile(toolkitFixture("motion")));
    p.frame();
  }
  GameObject& obj(const std::string& name) { return *p.find(name); }
  // The offset is kept per material name in an engine service, not on the object that scrolls it.
  Vec2 offsetOf(const std::string& material) {
    return p.engine().service<Materials>().offset(material);
  }
  int countLog(const std::string& line) {
    int n = 0;
    // Adds one for each entry equal to the whole line; a partial match does not count.
    for (const auto& l : p.logs(LogLevel::Info)) n += l == line;
    return n;
  }

  TestPlayer p;
};

TEST_F(MotionTest, RotateAxixTurnsOncePerCircleWithoutAJumpAtThePress) {
  GameObject& knob = obj("knob");
  knob.setRotation(30.0f);
  constexpr float kRadius = 0.5f;
  ASSERT_TRUE(p.press(kRadius, 0.0f));  // off the centre, at angle 0
  EXPECT_TRUE(p.hasLog("123"));
  p.frame();  // the first drag frame, the pointer where it was pressed
  EXPECT_NEAR(knob.rotation(), 30.0f, 1e-3f);
  float turned = 0.0f;
  float last = knob.rotation();
  // 36 steps of 10 degrees make one circle, one frame each. At k = 9 the finger is at 90 degrees
  // and the knob should be at 120.
  for (int k = 1; k <= 36; ++k) {
    const float a = static_cast<float>(k) * 10.0f * kDegToRad;
    ASSERT_TRUE(p.moveTo(kRadius * std::cos(a), kRadius * std::sin(a), 1.0 / 60));
    // The knob keeps the 30 degrees it had to the finger at the press.
    EXPECT_NEAR(wrapDegrees(knob.rotation() - (k * 10.0f + 30.0f)), 0.0f, 0.5f) << k;
    // Wrapping each difference keeps a step across the 180 degree seam at about 10 instead of
    // -350, so the steps add up to a full 360.
    turned += wrapDegrees(knob.rotation() - last);
    last = knob.rotation();
  }
  EXPECT_NEAR(turned, 360.0f, 1.0f);
  p.release();
}

TEST_F(MotionTest, RotationTurnsFiveAtOnceThenTwentyDegreesASecondUntilMinus15000) {
  GameObject& o = obj("drifter");
  o.add<Rotation>();
  // From 5 to -15000 is 15005 degrees, which takes 750.25 s at 20 a second. The run of 760 s
  // therefore includes the stop and some time after it.
  const auto s = watch(p, 760.0, [&] { return o.rotation(); });
  EXPECT_NEAR(s.front().v, 5.0f, 0.5f);  // +5, then the first step of the turn
  for (double t : {1.0, 10.0, 100.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(s, t).v, 5.0f - 20.0f * static_cast<float>(t), 0.7f);
  }
  EXPECT_FLOAT_EQ(s.back().v, -15000.0f);
  EXPECT_FLOAT_EQ(at(s, 755.0).v, -15000.0f);
}

TEST_F(MotionTest, ScrollScriptDriftsAlongItsOwnAxes) {
  const struct {
    float rotation;
    std::optional<Vec2> speed, direction;
    Vec2 perSecond;
  } cases[] = {
      {0.0f, std::nullopt, std::nullopt, {-3.0f, 0.0f}},  // the defaults: left at 3 a second
      {90.0f, std::nullopt, std::nullopt, {0.0f, -3.0f}},
      {0.0f, Vec2{2.0f, 1.0f}, Vec2{1.0f, -1.0f}, {2.0f, -1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    GameObject& o = obj("drifter");
    o.setPosition({-3.0f, 1.0f, 0.0f});
    o.setRotation(c.rotation);
    auto& scroll = o.add<ScrollScript>();
    if (c.speed) scroll.speed = *c.speed;
    if (c.direction) scroll.direction = *c.direction;
    p.frames(60);  // one second of updates
    EXPECT_NEAR(o.position().x, -3.0f + c.perSecond.x, 1e-3f);
    EXPECT_NEAR(o.position().y, 1.0f + c.perSecond.y, 1e-3f);
    EXPECT_FLOAT_EQ(o.position().z, 0.0f);
    // The next case reuses the same object, and a scroll left on it would add its own drift.
    o.remove(scroll);
    p.frame();
  }
}

TEST_F(MotionTest, BgScrolllingWithSpeedZeroStaysAtZeroAndLogsEveryFrame) {
  obj("drifter").add<bgScrollling>();
  p.frames(10);
  EXPECT_EQ(offsetOf("fixture_square"), (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(countLog("X1 :0"), 10);
  // Its start lit the "collision" emitter in front of the picture.
  auto* emitter = obj("collision").get<ParticleEmitter>();
  EXPECT_EQ(emitter->sortingOrder, 50);
  EXPECT_TRUE(emitter->isPlaying());
}

TEST_F(MotionTest, BgScrolllingRepeatsAndPutsTheOffsetBackWhenDisabled) {
  // A value other than zero, set before the component is enabled, tells restoring the old offset
  // apart from resetting it to zero.
  p.engine().service<Materials>().setOffset("fixture_square", {0.3f, 0.0f});
  auto* scroll = obj("bg").get<bgScrollling>();  // speed 0.5, disabled in the scene
  scroll->setEnabled(true);
  for (int i = 0; i < 180; ++i) {
    p.frame();
    // The offset follows the total game time, not the time since enabling. At 2.5 s it is 1.25, of
    // which the fraction 0.25 is kept.
    const float t = static_cast<float>(p.engine().time().game) * 0.5f;
    const float x = t - std::floor(t);
    ASSERT_FLOAT_EQ(offsetOf("fixture_square").x, x) << "frame " << i;
    ASSERT_EQ(p.logs(LogLevel::Info).back(), scrollLogLine(x));
  }
  EXPECT_GT(p.engine().time().game * 0.5, 1.0);  // it has wrapped once
  scroll->setEnabled(false);
  EXPECT_EQ(offsetOf("fixture_square"), (Vec2{0.3f, 0.0f}));
}

TEST(BgScrolllingLog, PrintsTheOffsetAsAStreamPrintsAFloat) {
  const struct {
    float x;
    // A stream prints a float with six significant digits by default and no trailing zeros, so
    // zero is "0" and a third is "0.333333".
    const char* line;
  } cases[] = {{0.0f, "X1 :0"}, {0.25f, "X1 :0.25"}, {1.0f / 3.0f, "X1 :0.333333"}};
  for (const auto& c : cases) EXPECT_EQ(scrollLogLine(c.x), c.line);
}

TEST_F(MotionTest, CollisionScriptSwallowsWhatEntersAndBurstsForCracks) {
  auto playing = [&](const char* name) {
    return p.object(name)->get<ParticleEmitter>()->isPlaying();
  };
  const Vec3 hole = obj("hole").position();
  obj("pebble").setPosition(hole);
  // The trigger fires during this frame, after the move onto the hole, and the object is already
  // gone when it ends.
  p.frame();
  EXPECT_TRUE(p.hasLog("Trigger hole pebble"));
  EXPECT_EQ(p.object("pebble"), nullptr);
  EXPECT_FALSE(playing("crackParticle1"));

  obj("crack3").setPosition(hole);
  p.frame();
  EXPECT_TRUE(p.hasLog("Trigger hole crack3"));
  EXPECT_EQ(p.object("crack3"), nullptr);
  EXPECT_TRUE(playing("crackParticle1"));
  EXPECT_FALSE(playing("crackParticle2"));

  // Sent in while the first burst is playing, so this crack has to use the second emitter.
  obj("crack7").setPosition(hole);
  p.frame();
  EXPECT_TRUE(playing("crackParticle2"));  // the first one is still busy
}

TEST(CollisionScriptNames, OnlyCrackOneToElevenCount) {
  // The whole name has to match: a leading zero, a trailing letter, a capital or a number outside
  // 1 to 11 rules it out.
  for (const char* yes : {"crack1", "crack9", "crack10", "crack11"}) EXPECT_TRUE(isCrackName(yes));
  for (const char* no :
       {"crack", "crack0", "crack01", "crack12", "crack1a", "Crack1", "crackParticle1"})
    EXPECT_FALSE(isCrackName(no)) << no;
}

}  // namespace
}  // namespace bake::test
