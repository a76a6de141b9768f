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

// A tap on something to be dragged shows the way: it slides toward `target` and back to where it
// was, with the cue arrow over the target, and the refusal sound `refusal` is not played.
inline void expectTapHint(TestPlayer& p, const std::string& name, Vec2 target,
                          const std::string& refusal = "chun") {
  SCOPED_TRACE("tap hint on " + name);
  const Vec3 rest = where(p, name);
  const auto distance = [&](Vec3 w) { return std::hypot(w.x - target.x, w.y - target.y); };
  const auto mark = p.mark();
  ASSERT_TRUE(p.tap(name));
  float nearest = distance(rest);
  bool arrowOver = false;
  for (int i = 0; i < 30; ++i) {
    p.frame();
    nearest = std::min(nearest, distance(where(p, name)));
    const GameObject* arrow = p.object(std::string(kCueArrow));
    arrowOver = arrowOver || (arrow && cueArrowShown(p.engine().scene()) &&
                              std::abs(arrow->position().x - target.x) < 0.05f);
  }
  EXPECT_LT(nearest, distance(rest) - 0.2f);
  EXPECT_TRUE(arrowOver);
  p.wait(0.5);
  EXPECT_TRUE(at(p, name, rest.x, rest.y, 1e-4f));
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
  EXPECT_FALSE(soundedSince(p, mark, refusal));
}

}  // namespace bake
