// Turns SDL's mouse, touch and key events into the engine's input: the primary pointer (the mouse,
// or the first finger down), touches with small finger ids, and the back key (Escape or the
// Android back key). Positions become pixels from the bottom-left corner of the drawing area.
#pragma once

#include <SDL.h>

#include "platform/core/input.hpp"
#include "platform/core/pointer_tracker.hpp"

namespace bake {

class InputTranslator {
 public:
  // The window's size in SDL's window coordinates and the drawing area in pixels (larger on HiDPI
  // screens).
  void setSizes(Vec2 window, Vec2 pixels) {
    window_ = window;
    pixels_ = pixels;
  }
  // Queues what the event means for the game; false when it is no input event. A window that
  // hides, is minimised or loses focus cancels the press and every finger.
  bool handle(const SDL_Event& event, Input& input);

  // Pixels (y up) of a point in window coordinates and of a finger's normalised position.
  Vec2 fromWindow(float x, float y) const;
  Vec2 fromFinger(float x, float y) const;

 private:
  Vec2 window_{1280.0f, 720.0f};
  Vec2 pixels_{1280.0f, 720.0f};
  PointerTracker pointer_;
};

}  // namespace bake
