// Turns the page's pointer events (mouse, touch and pen, by the pointer events API) and keys into
// the engine's input, by the window's rules: the primary pointer is the mouse's left button or
// the first finger down, fingers get small ids (the smallest free one, as on phones), later
// fingers are ignored while multi-touch is off, and Escape (or the browser's back button) is the
// back key. Positions arrive as canvas pixels from the bottom-left corner.
//
// A hand resting on the screen's rim must not block the child's finger: a primary finger that
// came down at the very edge of the screen and has stayed there hands the pointer to the next
// finger that comes down away from the edge. The resting finger's press ends as a cancel (nothing
// it rests on is tapped, a drag goes back); the new finger presses in the next frame, once the
// game has seen that end. A second finger during a drag neither ends the drag nor starts
// another.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/input.hpp"

namespace bake::web {

enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

class WebInput {
 public:
  // `pointerId` is the browser's; `mouse` is true for a mouse's left button.
  void pointer(Input& input, PointerPhase phase, int pointerId, bool mouse, Vec2 at);
  // The canvas's size in the same pixels, for what counts as the screen's edge.
  void setScreen(Vec2 size) { screen_ = size; }
  // After each frame of the game: a finger that took the pointer over presses now.
  void afterFrame(Input& input);
  void back(Input& input, bool down);
  // The page hid or lost focus: forgets the button and the fingers held; the game sees them
  // cancelled.
  void cancel(Input& input);

 private:
  int fingerIdOf(int pointerId) const;  // -1 when not tracked
  int track(int pointerId);

  bool atEdge(Vec2 at) const;
  // The primary finger hands the pointer to `pointerId`, down at `at`.
  void handOver(Input& input, int pointerId, Vec2 at);

  bool mouseHeld_ = false;
  std::optional<int> primary_;
  Vec2 primaryStart_;
  bool primaryResting_ = false;  // came down at the edge and has not moved since
  std::optional<int> handover_;  // a finger that took the pointer over and presses next frame
  Vec2 handoverAt_;
  Vec2 screen_;
  std::vector<std::pair<int, int>> fingers_;  // browser pointer id, id the game sees
};

}  // namespace bake::web
