// The guide arrows. The controllers that point with one arrow of their scene ("Arrow", or
// "Arrow1" in the cup moulding) move it with guideArrowTo. The cues of the toolkit (a long wait,
// a tap on something that must be dragged) point with an arrow of their own, the cue arrow,
// which the toolkit makes in the scene on first use.
#pragma once

#include <string_view>

#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"

namespace bake {

// Hides the arrow, stops its tweens, takes off its DownArrowEffect and LeftArrowEffect, puts it at
// (pX, pY, 0), gives it a new DownArrowEffect (which starts on the next frame) and shows it.
// Logs "in down arrow". A missing arrow (or one without a sprite) stops there.
void guideArrowTo(Scene& scene, std::string_view arrowName, float pX, float pY);

// The cue arrow: the scene object "cue_arrow" with the guide arrow's picture, drawn above the
// station (sorting order 54, below the home button and the loading panel), bobbing down and up.
inline constexpr std::string_view kCueArrow = "cue_arrow";
inline constexpr int kCueArrowOrder = 54;
// Shows the cue arrow pointing down at `point` (its tip just above it), made on first use.
void showCueArrowAt(Scene& scene, Vec2 point);
// Shows the cue arrow over the object: above the top of its collider (or its position).
void showCueArrowOver(Scene& scene, const GameObject& object);
void hideCueArrow(Scene& scene);
// Whether the cue arrow shows now.
bool cueArrowShown(const Scene& scene);

}  // namespace bake
