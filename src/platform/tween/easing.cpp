// Penner's easing curves as they are usually written down, and the one name table that scene
// files and code share.
#include "platform/tween/easing.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/math.hpp"

namespace bake {

namespace {

// Turns a clamped time into eased progress through one switch, where each curve is a closed
// formula and nothing is kept between calls. The bounce curves share outBounce and the in-out
// power curves share inOutPower, so the other forms come from flipping or halving the input. Names
// and curves are matched by a linear scan of one table in both directions. calmEase only swaps one
// curve for another, so a caller applies it first and passes the result to ease.
constexpr float kPi = std::numbers::pi_v<float>;

// Back: the overshoot constants.
constexpr float kBackC1 = 1.70158f;
// The in-out back curve squeezes each swing into half the time and half the height, and uses this
// larger constant, about 2.595, for its overshoot.
constexpr float kBackC2 = kBackC1 * 1.525f;
// One more than kBackC1, so that the cubic minus the square comes to exactly 1 at t = 1.
constexpr float kBackC3 = kBackC1 + 1.0f;

// Bounce: the parabola's scale and the width of the first arc.
constexpr float kBounceN1 = 7.5625f;
// kBounceN1 is this number squared, so the first arc reaches 1 just at t = 1 / 2.75, about 0.364.
// Change both together or the arcs no longer meet.
constexpr float kBounceD1 = 2.75f;

// Elastic: the angular frequencies of the single-sided and the two-sided curves.
constexpr float kElasticC4 = 2.0f * kPi / 3.0f;
// Multiplied by 20t this gives a wave every 0.225 of the run; kElasticC4 with 10t gives one every
// 0.3.
constexpr float kElasticC5 = 2.0f * kPi / 4.5f;

// Four parabolas that touch 1 where they join. Each later arc moves t to its own centre and adds
// the height of its lowest point: the second is centred on 1.5 / 2.75, dips to 0.75, and half a
// width away adds 7.5625 * (0.5 / 2.75)^2 = 0.25 to be back at 1.
float outBounce(float t) {
  if (t < 1.0f / kBounceD1) return kBounceN1 * t * t;
  if (t < 2.0f / kBounceD1) {
    t -= 1.5f / kBounceD1;
    return kBounceN1 * t * t + 0.75f;
  }
  if (t < 2.5f / kBounceD1) {
    t -= 2.25f / kBounceD1;
    return kBounceN1 * t * t + 0.9375f;
  }
  t -= 2.625f / kBounceD1;
  return kBounceN1 * t * t + 0.984375f;
}

// The in-out form of a power curve: t^n on the first half, mirrored on the second.
float inOutPower(float t, float n) {
  // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5. For n = 2, t =
  // 0.25 gives 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? std::pow(2.0f, n - 1.0f) * std::pow(t, n)
                  : 1.0f - std::pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// A new curve needs a row here and a larger array size. Without its row easeFromName does not know
// it and easeName calls it "linear".
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "in-quad"},
    {Ease::OutQuad, "out-quad"},
    {Ease::InOutQuad, "in-out-quad"},
    {Ease::InCubic, "in-cubic"},
    {Ease::OutCubic, "out-cubic"},
    {Ease::InOutCubic, "in-out-cubic"},
    {Ease::InQuart, "in-quart"},
    {Ease::OutQuart, "out-quart"},
    {Ease::InOutQuart, "in-out-quart"},
    {Ease::InQuint, "in-quint"},
    {Ease::OutQuint, "out-quint"},
    {Ease::InOutQuint, "in-out-quint"},
    {Ease::InSine, "in-sine"},
    {Ease::OutSine, "out-sine"},
    {Ease::InOutSine, "in-out-sine"},
    {Ease::InExpo, "in-expo"},
    {Ease::OutExpo, "out-expo"},
    {Ease::InOutExpo, "in-out-expo"},
    {Ease::InCirc, "in-circ"},
    {Ease::OutCirc, "out-circ"},
    {Ease::InOutCirc, "in-out-circ"},
    {Ease::InBack, "in-back"},
    {Ease::OutBack, "out-back"},
    {Ease::InOutBack, "in-out-back"},
    {Ease::InBounce, "in-bounce"},
    {Ease::OutBounce, "out-bounce"},
    {Ease::InOutBounce, "in-out-bounce"},
    {Ease::InElastic, "in-elastic"},
    {Ease::OutElastic, "out-elastic"},
    {Ease::InOutElastic, "in-out-elastic"},
}};

}  // namespace

float ease(Ease curve, float t) {
  // Later cases rely on this: the circular curves take the root of 1 - t * t, which would be
  // negative past 1, and the exact tests against 0 and 1 catch clamped ends.
  t = clamp01(t);
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      return inOutPower(t, 2.0f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return inOutPower(t, 3.0f);
    case Ease::InQuart:
      return std::pow(t, 4.0f);
    case Ease::OutQuart:
      return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
      return inOutPower(t, 4.0f);
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
      return inOutPower(t, 5.0f);
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, so zero is returned exactly.
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      // Both halves give 0.5 at the middle, where each power is 2^0 = 1.
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      // A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Dips to about -0.1 near t = 0.42 before it climbs, so callers must accept progress below
      // 0; the out form rises to about 1.1 in the same way.
      return kBackC3 * t * t * t - kBackC1 * t * t;
    case Ease::OutBack:
      return 1.0f + kBackC3 * std::pow(t - 1.0f, 3.0f) + kBackC1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((kBackC2 + 1.0f) * 2.0f * t - kBackC2)) / 2.0f
                      : (std::pow(2.0f * t - 2.0f, 2.0f) *
                             ((kBackC2 + 1.0f) * (2.0f * t - 2.0f) + kBackC2) +
                         2.0f) /
                            2.0f;
    case Ease::InBounce:
      // The out curve turned round in both time and height, which is how every in-bounce value is
      // derived.
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::InElastic:
      // Without this test the wave would leave a small remainder at the start, about -0.0005,
      // instead of exactly 0.
      if (t == 0.0f || t == 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticC4);
    case Ease::OutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticC4) + 1.0f;
    case Ease::InOutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                          std::sin((20.0f * t - 11.125f) * kElasticC5)) /
                            2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) *
                         std::sin((20.0f * t - 11.125f) * kElasticC5)) /
                                2.0f +
                            1.0f;
  }
  // Reached only by a value that is none of the enumerators, which then runs as linear.
  return t;
}

// The cubics stay within 0 and 1, and each maps to itself, so applying this twice changes nothing.
Ease calmEase(Ease curve) {
  switch (curve) {
    case Ease::InBack:
    case Ease::InBounce:
    case Ease::InElastic:
      return Ease::InCubic;
    case Ease::OutBack:
    case Ease::OutBounce:
    case Ease::OutElastic:
      return Ease::OutCubic;
    case Ease::InOutBack:
    case Ease::InOutBounce:
    case Ease::InOutElastic:
      return Ease::InOutCubic;
    default:
      return curve;
  }
}

std::optional<Ease> easeFromName(std::string_view name) {
  // The match is exact, including case and hyphens.
  for (const auto& [curve, spelled] : kNames)
    if (spelled == name) return curve;
  return std::nullopt;
}

std::string_view easeName(Ease curve) {
  for (const auto& [c, spelled] : kNames)
    if (c == curve) return spelled;
  // Also the answer for a value outside the table, so a caller cannot tell it from Ease::Linear.
  return "linear";
}

}  // namespace bake
