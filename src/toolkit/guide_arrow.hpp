// The guide-arrow step of the controllers that point with one arrow ("Arrow", or "Arrow1" in the
// cup moulding): the arrow jumps to its next target and bobs down and up there.
#pragma once

#include <string_view>

#include "platform/core/scene.hpp"

namespace bake {

// Hides the arrow, stops its tweens, takes off its DownArrowEffect and LeftArrowEffect, puts it at
// (pX, pY, 0), gives it a new DownArrowEffect (which starts on the next frame) and shows it.
// Logs "in down arrow". A missing arrow (or one without a sprite) stops there.
void guideArrowTo(Scene& scene, std::string_view arrowName, float pX, float pY);

}  // namespace bake
