// The rules every front end turns its mouse and fingers into the game's input by: the primary
// pointer is the mouse's left button or the first finger down (whichever came first holds it
// until it lifts); fingers get small ids, the smallest one free, as on phones (the first finger
// is 0, a second one 1, ...); while multi-touch is off, later fingers are ignored until the one
// down lifts. Fingers are named by the front end's own numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/input.hpp"

namespace bake {

class PointerTracker {
 public:
  void mouseDown(Input& input, Vec2 at);
  void mouseMove(Input& input, Vec2 at);
  void mouseUp(Input& input, Vec2 at);
  void fingerDown(Input& input, std::int64_t finger, Vec2 at);
  void fingerMove(Input& input, std::int64_t finger, Vec2 at);
  // `end` is TouchPhase::Ended, or Canceled for a finger the system took away.
  void fingerUp(Input& input, std::int64_t finger, Vec2 at, TouchPhase end);
  // Forgets the button and the fingers held; the game sees them cancelled (Input::cancelPointer).
  void cancel(Input& input);

 private:
  int idOf(std::int64_t finger) const;  // -1 when the finger is not tracked
  int track(std::int64_t finger);

  bool mouseHeld_ = false;
  std::optional<std::int64_t> primary_;
  std::vector<std::pair<std::int64_t, int>> fingers_;  // down now, with the id the game sees
};

}  // namespace bake
