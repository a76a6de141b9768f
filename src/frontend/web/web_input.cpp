#include "frontend/web/web_input.hpp"

#include <algorithm>

namespace bake::web {

int WebInput::fingerIdOf(int pointerId) const {
  for (const auto& [p, id] : fingers_)
    if (p == pointerId) return id;
  return -1;
}

int WebInput::track(int pointerId) {
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& e) { return e.second == id; }))
    ++id;
  fingers_.emplace_back(pointerId, id);
  return id;
}

void WebInput::pointer(Input& input, PointerPhase phase, int pointerId, bool mouse, Vec2 at) {
  if (mouse) {
    switch (phase) {
      case PointerPhase::Down:
        if (primary_ || mouseHeld_) return;  // a finger holds the pointer
        mouseHeld_ = true;
        input.queuePointerPress(at);
        return;
      case PointerPhase::Move:
        if (!primary_) input.queuePointerMove(at);
        return;
      case PointerPhase::Up:
      case PointerPhase::Cancel:
        if (!mouseHeld_) return;
        mouseHeld_ = false;
        input.queuePointerRelease(at);
        return;
    }
    return;
  }
  switch (phase) {
    case PointerPhase::Down: {
      if (!input.multiTouchEnabled() && !fingers_.empty()) return;
      if (fingerIdOf(pointerId) >= 0) return;
      input.queueTouch(track(pointerId), at, TouchPhase::Began);
      if (!primary_ && !mouseHeld_) {
        primary_ = pointerId;
        input.queuePointerPress(at);
      }
      return;
    }
    case PointerPhase::Move: {
      const int id = fingerIdOf(pointerId);
      if (id < 0) return;
      input.queueTouch(id, at, TouchPhase::Moved);
      if (primary_ == pointerId) input.queuePointerMove(at);
      return;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      const int id = fingerIdOf(pointerId);
      if (id < 0) return;
      input.queueTouch(id, at,
                       phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled);
      std::erase_if(fingers_, [&](const auto& f) { return f.first == pointerId; });
      if (primary_ == pointerId) {
        primary_.reset();
        input.queuePointerRelease(at);
      }
      return;
    }
  }
}

void WebInput::cancel(Input& input) {
  mouseHeld_ = false;
  primary_.reset();
  fingers_.clear();
  input.cancelPointer();
}

void WebInput::back(Input& input, bool down) {
  if (down) {
    input.queueBackPress();
  } else {
    input.queueBackRelease();
  }
}

}  // namespace bake::web
