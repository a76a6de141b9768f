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
  // Fingers down (seen or refused) end as canceled (unless they were lifted meanwhile); fingers put
  // down since the last frame are dropped.
  const auto seen = [&](int fingerId) {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Touch& t) {
      return t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
             t.phase != TouchPhase::Canceled;
    });
  };
  std::erase_if(pendingTouches_, [&](const Touch& p) { return !seen(p.fingerId); });
  for (const Touch& t : fingers_) {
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

void Input::refusePresses(double untilReal) {
  refuseUntil_ = untilReal;
  if (held_ || pendingHeld_ || pendingDown_) refusing_ = true;
  for (const auto* list : {&fingers_, &pendingTouches_})
    for (const Touch& t : *list)
      if (std::find(refusedFingers_.begin(), refusedFingers_.end(), t.fingerId) ==
          refusedFingers_.end())
        refusedFingers_.push_back(t.fingerId);
}

void Input::latch(double nowReal) {
  pointer_ = pendingPointer_;
  const bool settling = nowReal < refuseUntil_;
  if (pendingDown_ && settling) refusing_ = true;
  if (refusing_ && pendingDown_ && !settling) {
    // The refused press was lifted and a new one began between two frames: that one counts.
    refusing_ = false;
    wentDown_ = true;
    held_ = pendingHeld_;
    wentUp_ = !pendingHeld_;
  } else if (refusing_) {
    wentDown_ = wentUp_ = held_ = false;
    if (!pendingHeld_) refusing_ = false;
  } else {
    wentDown_ = pendingDown_;
    wentUp_ = pendingUp_;
    held_ = pendingHeld_;
  }
  // A cancelled press the game never saw (refused) ends unseen too.
  canceled_ = pendingCanceled_ && wentUp_;
  if (pendingCancel_) ++cancels_;
  pendingDown_ = pendingUp_ = pendingCanceled_ = pendingCancel_ = false;

  backDown_ = pendingBackDown_;
  backUp_ = pendingBackUp_;
  backHeld_ = pendingBackHeld_;
  pendingBackDown_ = pendingBackUp_ = false;

  // Touches of the last frame that ended are gone; the rest are stationary unless an event moved
  // them.
  std::erase_if(fingers_, [&](const Touch& t) {
    const bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (gone) std::erase(refusedFingers_, t.fingerId);
    return gone;
  });
  for (auto& t : fingers_) t.phase = TouchPhase::Stationary;
  for (const auto& p : pendingTouches_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Touch& t) { return t.fingerId == p.fingerId; });
    if (it == fingers_.end()) {
      fingers_.push_back(p);
    } else {
      *it = p;
    }
    if (p.phase == TouchPhase::Began && settling &&
        std::find(refusedFingers_.begin(), refusedFingers_.end(), p.fingerId) ==
            refusedFingers_.end())
      refusedFingers_.push_back(p.fingerId);
  }
  pendingTouches_.clear();
  touches_.clear();
  for (const Touch& t : fingers_)
    if (std::find(refusedFingers_.begin(), refusedFingers_.end(), t.fingerId) ==
        refusedFingers_.end())
      touches_.push_back(t);
}

}  // namespace bake
