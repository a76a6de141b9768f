// Checks of the cues that show a child the way: the idle cue of a long wait and the tap hint of
// something that must be dragged.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "scene_checks.hpp"
#include "toolkit/guide_arrow.hpp"
#include "toolkit/idle_cue.hpp"

namespace bake {

// Whether the cue arrow shows above the object (at its x, higher up).
inline bool cueArrowOver(TestPlayer& p, const std::string& name) {
  const GameObject* arrow = p.object(std::string(kCueArrow));
  const GameObject* thing = p.object(name);
  if (!arrow || !thing || !cueArrowShown(p.engine().scene())) return false;
  return std::abs(arrow->position().x - thing->position().x) < 0.6f &&
         arrow->position().y > thing->position().y;
}

// The child waits and does nothing: nothing shows for the first seconds, then the cue arrow
// comes over `name` and the thing wiggles (turns a few degrees and back to where it was), and
// wiggles again a few seconds later. Leaves the player at the end of the second wiggle.
inline void expectIdleCueOn(TestPlayer& p, const std::string& name) {
  SCOPED_TRACE("idle cue on " + name);
  p.wait(3.0);
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
  const float rest = p.object(name)->localRotation();
  ASSERT_TRUE(p.waitUntil([&] { return cueArrowOver(p, name); }, 2.0));
  for (int round = 0; round < 2; ++round) {
    float widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
      p.frame();
      widest = std::max(widest, std::abs(p.object(name)->localRotation() - rest));
    }
    EXPECT_GT(widest, 2.0f) << "round " << round;
    EXPECT_LE(widest, IdleCue::kWiggleDegrees) << "round " << round;
    EXPECT_FLOAT_EQ(p.object(name)->localRotation(), rest) << "round " << round;
    EXPECT_TRUE(cueArrowOver(p, name)) << "round " << round;
    if (round == 0) p.wait(2.4);
  }
}

}  // namespace bake
