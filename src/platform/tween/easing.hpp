// The easing curves: pure functions of normalised time t in [0, 1], Penner's formulas. Scene files
// and code name them as "in-quad", "out-expo", "in-out-bounce", "linear" and so on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bake {

// One row per curve family (in, out, in-out), as the curves' names read. One byte, so that what a
// frame reads of a running tween fits one cache line.
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};
// clang-format on

// The eased progress for t in [0, 1]: 0 at t = 0 and 1 at t = 1; back and elastic overshoot.
float ease(Ease curve, float t);

// The smooth curve calm mode runs in place of an overshooting one (back, bounce, elastic): the
// cubic of the same family (in, out, in-out). Every other curve is its own calm form.
Ease calmEase(Ease curve);

// "out-expo" -> Ease::OutExpo; nullopt for an unknown name. The one table for every spelling.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease curve);

}  // namespace bake
