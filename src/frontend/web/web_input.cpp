/*
 * Sorts each pointer event by phase and by mouse or finger, and passes it to the one
 * PointerTracker that holds the state between events. Back presses skip the tracker and go
 * straight into the input's queue.
 */
#include "frontend/web/web_input.hpp"

namespace bake::web {

void WebInput::pointer(Input& input, PointerPhase phase, int pointerId, bool mouse, Vec2 at) {
  switch (phase) {
    case PointerPhase::Down:
      if (mouse)
        tracker_.mouseDown(input, at);
      else
        tracker_.fingerDown(input, pointerId, at);
      return;
    case PointerPhase::Move:
      if (mouse)
        tracker_.mouseMove(input, at);
      else
        tracker_.fingerMove(input, pointerId, at);
      return;
    case PointerPhase::Up:
    // A cancelled mouse is released like any other, while a finger's end is marked as either Ended
    // or Canceled.
    case PointerPhase::Cancel:
      if (mouse)
        tracker_.mouseUp(input, at);
      else
        tracker_.fingerUp(input, pointerId, at,
                          phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled);
      return;
  }
}

void WebInput::cancel(Input& input) {
  tracker_.cancel(input);
}

void WebInput::back(Input& input, bool down) {
  if (down) {
    input.queueBackPress();
  } else {
    input.queueBackRelease();
  }
}

}  // namespace bake::web
