#include "platform/core/pointer_tracker.hpp"

#include <algorithm>

namespace bake {

int PointerTracker::idOf(std::int64_t finger) const {
  for (const auto& [f, id] : fingers_)
    if (f == finger) return id;
  return -1;
}

int PointerTracker::track(std::int64_t finger) {
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& e) { return e.second == id; }))
    ++id;
  fingers_.emplace_back(finger, id);
  return id;
}

void PointerTracker::mouseDown(Input& input, Vec2 at) {
  if (primary_ || mouseHeld_) return;  // a finger holds the pointer
  mouseHeld_ = true;
  input.queuePointerPress(at);
}

void PointerTracker::mouseMove(Input& input, Vec2 at) {
  if (!primary_) input.queuePointerMove(at);
}

void PointerTracker::mouseUp(Input& input, Vec2 at) {
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  input.queuePointerRelease(at);
}

void PointerTracker::fingerDown(Input& input, std::int64_t finger, Vec2 at) {
  if (!input.multiTouchEnabled() && !fingers_.empty()) return;
  if (idOf(finger) >= 0) return;
  input.queueTouch(track(finger), at, TouchPhase::Began);
  if (!primary_ && !mouseHeld_) {
    primary_ = finger;
    input.queuePointerPress(at);
  }
}

void PointerTracker::fingerMove(Input& input, std::int64_t finger, Vec2 at) {
  const int id = idOf(finger);
  if (id < 0) return;
  input.queueTouch(id, at, TouchPhase::Moved);
  if (primary_ == finger) input.queuePointerMove(at);
}

void PointerTracker::fingerUp(Input& input, std::int64_t finger, Vec2 at, TouchPhase end) {
  const int id = idOf(finger);
  if (id < 0) return;
  input.queueTouch(id, at, end);
  std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
  if (primary_ == finger) {
    primary_.reset();
    input.queuePointerRelease(at);
  }
}

void PointerTracker::cancel(Input& input) {
  mouseHeld_ = false;
  primary_.reset();
  fingers_.clear();
  input.cancelPointer();
}

}  // namespace bake
