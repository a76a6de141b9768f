/*
 * Checks ease(), which maps a run's time fraction to progress, first at tabulated points and then
 * by properties tested over a list of curves: ends at 0 and 1, time held to the run, and a calm
 * form that never turns back. Curve names are checked separately, through a round trip and against
 * fixed spellings. The tests share two constant tables and no other state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/tween/easing.hpp"

namespace bake {
namespace {

// The loops below cover just what is listed here, and nothing compares the list with the enum, so
// a curve added to Ease must also be added here by hand to be tested.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InQuad,     Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,
    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart,
    Ease::InQuint,      Ease::OutQuint,   Ease::InOutQuint,  Ease::InSine,    Ease::OutSine,
    Ease::InOutSine,    Ease::InExpo,     Ease::OutExpo,     Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,      Ease::OutBack,   Ease::InOutBack,
    Ease::InBounce,     Ease::OutBounce,  Ease::InOutBounce, Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic,
};

struct Point {
  Ease curve;
  float t;
  float expected;
};

// Values worked out by hand (or in double precision) from the published formulas.
constexpr Point kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InOutCirc, 0.75f, 0.9330127f},
    // Back dips below 0 before it starts and shoots past 1 before it settles.
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::InBack, 0.2f, -0.0464506f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.3f, 0.9071323f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    // Bounce: one parabola per arc.
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.9845312f},
    {Ease::InBounce, 0.1f, 0.011875f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
    // Elastic swings around its end value.
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::InElastic, 0.9f, -0.25f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::OutElastic, 0.3f, 0.875f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.3f, 0.0239389f},
    {Ease::InOutElastic, 0.45f, 0.043412f},
    {Ease::InOutElastic, 0.7f, 0.9760611f},
};

TEST(Easing, MatchesTheFormulasAtChosenPoints) {
  for (const Point& p : kPoints)
    EXPECT_NEAR(ease(p.curve, p.t), p.expected, 2e-6f) << easeName(p.curve) << " at t = " << p.t;
}

// The ends need care of their own in some curves: the exponential 2^(10t - 10) gives 0.03125 at
// the middle but still 1/1024, about 0.001, at t = 0, far outside this margin.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease c : kAll) {
    EXPECT_NEAR(ease(c, 0.0f), 0.0f, 1e-6f) << easeName(c);
    EXPECT_NEAR(ease(c, 1.0f), 1.0f, 1e-6f) << easeName(c);
  }
}

// Without the hold, InQuad would give 0.25 at -0.5 and 2.25 at 1.5 instead of 0 and 1.
TEST(Easing, TimeOutsideTheRunIsHeldAtItsEnds) {
  for (Ease c : kAll) {
    EXPECT_FLOAT_EQ(ease(c, -0.5f), ease(c, 0.0f)) << easeName(c);
    EXPECT_FLOAT_EQ(ease(c, 1.5f), ease(c, 1.0f)) << easeName(c);
  }
}

TEST(Easing, OutBackPeaksAboveOneAndBounceNeverDoes) {
  float backPeak = 0.0f;
  float bouncePeak = 0.0f;
  for (int i = 0; i <= 1000; ++i) {
    // Divided from an integer so that the last sample is exactly 1; adding 0.001 a thousand times
    // would drift.
    const float t = static_cast<float>(i) / 1000.0f;
    backPeak = std::max(backPeak, ease(Ease::OutBack, t));
    bouncePeak = std::max(bouncePeak, ease(Ease::OutBounce, t));
  }
  EXPECT_NEAR(backPeak, 1.1f, 1e-3f);
  EXPECT_LE(bouncePeak, 1.0f + 1e-6f);
}

// Calm mode's curves: every overshooting curve becomes the cubic of its family, which never leaves
// 0..1 and never turns back; every smooth curve stays itself.
TEST(Easing, CalmFormsAreSmoothCubicsOfTheSameFamily) {
  const struct {
    Ease curve;
    Ease calm;
  } kCases[] = {
      {Ease::InBack, Ease::InCubic},          {Ease::OutBack, Ease::OutCubic},
      {Ease::InOutBack, Ease::InOutCubic},    {Ease::InBounce, Ease::InCubic},
      {Ease::OutBounce, Ease::OutCubic},      {Ease::InOutBounce, Ease::InOutCubic},
      {Ease::InElastic, Ease::InCubic},       {Ease::OutElastic, Ease::OutCubic},
      {Ease::InOutElastic, Ease::InOutCubic}, {Ease::OutExpo, Ease::OutExpo},
      {Ease::Linear, Ease::Linear},           {Ease::InOutSine, Ease::InOutSine},
  };
  for (const auto& c : kCases) EXPECT_EQ(calmEase(c.curve), c.calm) << easeName(c.curve);
  for (Ease curve : kAll) {
    SCOPED_TRACE(std::string(easeName(curve)));
    // Starting at 0 makes the first sample check the lower bound too. An overshooting curve left
    // as it is would fail below: InBack is about -0.046 at t = 0.2, under the 0 it began from.
    float last = 0.0f;
    for (int i = 0; i <= 100; ++i) {
      const float v = ease(calmEase(curve), static_cast<float>(i) / 100.0f);
      EXPECT_GE(v, last - 1e-6f);
      EXPECT_LE(v, 1.0f + 1e-6f);
      last = v;
    }
  }
}

TEST(EasingNames, EveryCurveRoundTripsThroughItsName) {
  std::set<std::string> seen;
  for (Ease c : kAll) {
    const std::string_view name = easeName(c);
    EXPECT_TRUE(seen.insert(std::string(name)).second) << "two curves named " << name;
    EXPECT_EQ(easeFromName(name), c) << name;
  }
  EXPECT_EQ(seen.size(), std::size(kAll));
  // A round trip passes with any consistent spelling, so these fix the actual one: lower case,
  // words joined by hyphens.
  EXPECT_EQ(easeFromName("out-expo"), Ease::OutExpo);
  EXPECT_EQ(easeFromName("in-out-elastic"), Ease::InOutElastic);
  EXPECT_EQ(easeFromName("linear"), Ease::Linear);
}

TEST(EasingNames, UnknownSpellingsAreRefused) {
  // Matching is exact, with no case folding, trimming or partial names. The quotes in the message
  // make a trailing space visible.
  for (std::string_view bad :
       {"", "Out-Expo", "outexpo", "out_expo", "out-expo ", "in-out", "ease-out-expo"})
    EXPECT_EQ(easeFromName(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
}  // namespace bake
