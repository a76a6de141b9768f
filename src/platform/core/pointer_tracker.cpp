/*
 * Turns a mouse and several fingers into one stream of press, move and release, and also reports
 * each tracked finger as a touch. Events are queued on Input as they arrive, except in a handover:
 * the old press is cancelled at once, while the new one waits in handover_ for afterFrame.
 * primary_ and mouseHeld_ are never both set, so only one of them holds the pointer.
 */
#include "platform/core/pointer_tracker.hpp"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {
// The screen's edge, and how far a resting hand may shift, in parts of the shorter side.
constexpr float kEdgeBand = 0.06f;
constexpr float kRestingSlop = 0.02f;
}  // namespace

bool PointerTracker::atEdge(Vec2 at) const {
  if (screen_.x <= 0.0f || screen_.y <= 0.0f) return false;
  // On a 1000 by 600 screen the band is 0.06 * 600 = 36 px along all four sides: x = 30 is at the
  // edge, while (40, 300) is not.
  const float band = kEdgeBand * std::min(screen_.x, screen_.y);
  return at.x < band || at.y < band || at.x > screen_.x - band || at.y > screen_.y - band;
}

void PointerTracker::handOver(Input& input, std::int64_t finger, Vec2 at) {
  input.cancelPress();
  primary_ = finger;
  primaryResting_ = false;
  primaryStart_ = at;
  handover_ = finger;
  handoverAt_ = at;
}

void PointerTracker::afterFrame(Input& input) {
  if (!handover_) return;
  handover_.reset();
  input.queuePointerPress(handoverAt_);
}

int PointerTracker::idOf(std::int64_t finger) const {
  for (const auto& [f, id] : fingers_)
    if (f == finger) return id;
  return -1;
}

int PointerTracker::track(std::int64_t finger) {
  int id = 0;
  // With ids 0 and 2 in use, the search stops at 1.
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
  if (idOf(finger) >= 0) return;
  const bool takesOver = primary_ && primaryResting_ && !handover_ && !atEdge(at);
  if (!input.multiTouchEnabled() && !fingers_.empty()) {
    if (!takesOver) return;
    // One finger at a time: the resting one is let go, the new one is the finger.
    input.queueTouch(idOf(*primary_), primaryStart_, TouchPhase::Canceled);
    // Erased only after its id has served for the cancel above; from here on its moves and its
    // lift find no id and are dropped.
    std::erase_if(fingers_, [&](const auto& f) { return f.first == *primary_; });
  }
  input.queueTouch(track(finger), at, TouchPhase::Began);
  if (takesOver) {
    handOver(input, finger, at);
  } else if (!primary_ && !mouseHeld_) {
    primary_ = finger;
    primaryStart_ = at;
    primaryResting_ = atEdge(at);
    input.queuePointerPress(at);
  }
}

void PointerTracker::fingerMove(Input& input, std::int64_t finger, Vec2 at) {
  const int id = idOf(finger);
  if (id < 0) return;
  input.queueTouch(id, at, TouchPhase::Moved);
  if (primary_ != finger) return;
  // Measured from where the finger came down, so slow drift adds up: with a shorter side of 600 px
  // it rests until it is more than 12 px away.
  if (primaryResting_ && std::hypot(at.x - primaryStart_.x, at.y - primaryStart_.y) >
                             kRestingSlop * std::min(screen_.x, screen_.y))
    primaryResting_ = false;
  if (handover_ == finger) {
    handoverAt_ = at;  // the press, still to come, starts where the finger is now
  } else {
    input.queuePointerMove(at);
  }
}

void PointerTracker::fingerUp(Input& input, std::int64_t finger, Vec2 at, TouchPhase end) {
  const int id = idOf(finger);
  if (id < 0) return;
  input.queueTouch(id, at, end);
  std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
  if (primary_ == finger) {
    // Another finger that is still down is not promoted; the pointer stays free until the next
    // press.
    primary_.reset();
    primaryResting_ = false;
    if (handover_ == finger) afterFrame(input);  // lifted before its press: a tap
    input.queuePointerRelease(at);
  }
}

void PointerTracker::cancel(Input& input) {
  // Fingers still on the screen lose their ids here, so they are ignored until they come down
  // anew.
  mouseHeld_ = false;
  primary_.reset();
  primaryResting_ = false;
  handover_.reset();
  fingers_.clear();
  input.cancelPointer();
}

}  // namespace bake
