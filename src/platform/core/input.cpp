#include "platform/core/input.hpp"

#include <algorithm>

namespace bake {

void Input::queueTouch(int fingerId, Vec2 pos, TouchPhase phase) {
  auto it = std::find_if(pendingTouches_.begin(), pendingTouches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == pendingTouches_.end()) {
    pendingTouches_.push_back({fingerId, pos, phase});
    return;
  }
  it->position = pos;
  // A touch that began in this frame stays "began" when it also moved before the frame ran.
  if (!(it->phase == TouchPhase::Began && phase == TouchPhase::Moved)) it->phase = phase;
}

void Input::cancelPress() {
  pendingCancel_ = true;
  if (pendingHeld_ && held_) {
    // A press the game holds ends here; a release already queued (then a new press) stays a
    // real release.
    if (!pendingUp_) pendingCanceled_ = true;
    pendingUp_ = true;
    pendingDown_ = false;
  } else if (pendingHeld_) {
    pendingDown_ = false;  // pressed since the last frame: the game never sees it
  }
  pendingHeld_ = false;
}

void Input::cancelPointer() {
  cancelPress();
  // Fingers the game sees end as canceled (unless they were lifted meanwhile); fingers put down
  // since the last frame are dropped.
  const auto seen = [&](int fingerId) {
    return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
      return t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
             t.phase != TouchPhase::Canceled;
    });
  };
  std::erase_if(pendingTouches_, [&](const Touch& p) { return !seen(p.fingerId); });
  for (const Touch& t : touches_) {
    if (!seen(t.fingerId)) continue;
    auto it = std::find_if(pendingTouches_.begin(), pendingTouches_.end(),
                           [&](const Touch& p) { return p.fingerId == t.fingerId; });
    if (it == pendingTouches_.end()) {
      pendingTouches_.push_back({t.fingerId, t.position, TouchPhase::Canceled});
    } else if (it->phase != TouchPhase::Ended) {
      it->phase = TouchPhase::Canceled;
    }
  }
}

void Input::latch() {
  pointer_ = pendingPointer_;
  wentDown_ = pendingDown_;
  wentUp_ = pendingUp_;
  held_ = pendingHeld_;
  canceled_ = pendingCanceled_;
  if (pendingCancel_) ++cancels_;
  pendingDown_ = pendingUp_ = pendingCanceled_ = pendingCancel_ = false;

  backDown_ = pendingBackDown_;
  backUp_ = pendingBackUp_;
  backHeld_ = pendingBackHeld_;
  pendingBackDown_ = pendingBackUp_ = false;

  // Touches of the last frame that ended are gone; the rest are stationary unless an event moved
  // them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  for (const auto& p : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == p.fingerId; });
    if (it == touches_.end()) {
      touches_.push_back(p);
    } else {
      *it = p;
    }
  }
  pendingTouches_.clear();
}

}  // namespace bake
