// How the child plays, as a grown-up set it in the grown-ups' corner: calm mode (gentle motion,
// a few slow sparkles for a burst, softer sound) and tap to move (a tap lifts a thing, a second tap
// carries it). Both are saved as settings, 1 on and 0 off; absent reads as off. An engine
// service; without one both are off.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

struct PlayOptions {
  static constexpr const char* kCalmKey = "calm";
  static constexpr const char* kTapToMoveKey = "tap_to_move";
  bool calm = false;
  bool tapToMove = false;
};

inline bool calmMode(const Engine& engine) {
  const auto* options = engine.findService<PlayOptions>();
  return options && options->calm;
}

inline bool tapToMove(const Engine& engine) {
  const auto* options = engine.findService<PlayOptions>();
  return options && options->tapToMove;
}

}  // namespace bake
