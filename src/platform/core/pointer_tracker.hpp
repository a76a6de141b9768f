// The rules every front end turns its mouse and fingers into the game's input by: the primary
// pointer is the mouse's left button or the first finger down (whichever came first holds it
// until it lifts); fingers get small ids, the smallest one free, as on phones (the first finger
// is 0, a second one 1, ...); while multi-touch is off, later fingers are ignored until the one
// down lifts. Fingers are named by the front end's own numbers.
//
// A hand resting on the screen's rim must not block the child's finger: a primary finger that
// came down at the very edge of the screen (once the front end has said how large the screen is)
// and has stayed there hands the pointer to the next finger that comes down away from the edge.
// The resting finger's press ends as a cancel (Input::cancelPress: nothing it rests on is tapped,
// a drag goes back); the new finger presses after the next frame, once the game has seen that
// end. A second finger during a drag neither ends the drag nor starts another.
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
  // The screen's size in the front end's pixels; until it is given, no finger counts as resting.
  void setScreen(Vec2 size) { screen_ = size; }
  // After each frame of the game: a finger that took the pointer over presses now.
  void afterFrame(Input& input);

 private:
  int idOf(std::int64_t finger) const;  // -1 when the finger is not tracked
  int track(std::int64_t finger);
  bool atEdge(Vec2 at) const;
  // The primary finger hands the pointer to `finger`, down at `at`.
  void handOver(Input& input, std::int64_t finger, Vec2 at);

  bool mouseHeld_ = false;
  std::optional<std::int64_t> primary_;
  std::vector<std::pair<std::int64_t, int>> fingers_;  // down now, with the id the game sees
  Vec2 primaryStart_;
  bool primaryResting_ = false;           // came down at the edge and has not moved since
  std::optional<std::int64_t> handover_;  // took the pointer over; presses after this frame
  Vec2 handoverAt_;
  Vec2 screen_;
};

}  // namespace bake
