// Turns the page's pointer events (mouse, touch and pen, by the pointer events API) and keys into
// the engine's input, by the window's rules: the primary pointer is the mouse's left button or
// the first finger down, fingers get small ids (the smallest free one, as on phones), later
// fingers are ignored while multi-touch is off, and Escape (or the browser's back button) is the
// back key. Positions arrive as canvas pixels from the bottom-left corner.
#pragma once

#include "platform/core/input.hpp"
#include "platform/core/pointer_tracker.hpp"

namespace bake::web {

enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

class WebInput {
 public:
  // `pointerId` is the browser's; `mouse` is true for a mouse's left button.
  void pointer(Input& input, PointerPhase phase, int pointerId, bool mouse, Vec2 at);
  void back(Input& input, bool down);
  // The page hid or lost focus: forgets the button and the fingers held; the game sees them
  // cancelled.
  void cancel(Input& input);
  // The canvas's size in the same pixels (what counts as its edge, for a resting hand), and the
  // end of each frame of the game (a finger that took the pointer over presses then).
  void setScreen(Vec2 size) { tracker_.setScreen(size); }
  void afterFrame(Input& input) { tracker_.afterFrame(input); }

 private:
  PointerTracker tracker_;
};

}  // namespace bake::web
