/*
 * Sorts the page's pointer events into touches and one primary pointer, and queues both on the
 * engine's Input. Each tracked finger is queued as a touch, and the one in primary_ also drives
 * the pointer; a held mouse button and a primary finger shut each other out. When a resting finger
 * gives way, handOver cancels its press and notes the new finger in handover_, and afterFrame,
 * called after the game's frame, queues the new press.
 */
#include "platform/frontend/web/web_input.hpp"

#include <algorithm>
#include <cmath>

namespace bake::web {

namespace {
// The screen's edge, and how far a resting hand may shift, in parts of the shorter side.
constexpr float kEdgeBand = 0.06f;
constexpr float kRestingSlop = 0.02f;
}  // namespace

bool WebInput::atEdge(Vec2 at) const {
  // Until a size is set nothing counts as the edge, so no finger is taken for a resting one.
  if (screen_.x <= 0.0f || screen_.y <= 0.0f) return false;
  // On a canvas of 800 by 600 the band is 36 pixels wide.
  const float band = kEdgeBand * std::min(screen_.x, screen_.y);
  return at.x < band || at.y < band || at.x > screen_.x - band || at.y > screen_.y - band;
}

void WebInput::handOver(Input& input, int pointerId, Vec2 at) {
  input.cancelPress();
  primary_ = pointerId;
  primaryResting_ = false;
  primaryStart_ = at;
  handover_ = pointerId;
  handoverAt_ = at;
}

void WebInput::afterFrame(Input& input) {
  if (!handover_) return;
  handover_.reset();
  input.queuePointerPress(handoverAt_);
}

int WebInput::fingerIdOf(int pointerId) const {
  for (const auto& [p, id] : fingers_)
    if (p == pointerId) return id;
  return -1;
}

int WebInput::track(int pointerId) {
  int id = 0;
  // With ids 0 and 2 in use, the next finger gets 1.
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
        // Moves count without a button held too, unless a finger has the pointer.
        if (!primary_) input.queuePointerMove(at);
        return;
      case PointerPhase::Up:
      case PointerPhase::Cancel:
        // Also drops the release of a press that was ignored above, so no release is queued
        // without its press.
        if (!mouseHeld_) return;
        mouseHeld_ = false;
        input.queuePointerRelease(at);
        return;
    }
    return;
  }
  switch (phase) {
    case PointerPhase::Down: {
      // A repeated Down must not give the same finger a second id.
      if (fingerIdOf(pointerId) >= 0) return;
      const bool takesOver = primary_ && primaryResting_ && !handover_ && !atEdge(at);
      if (!input.multiTouchEnabled() && !fingers_.empty()) {
        if (!takesOver) return;
        // One finger at a time: the resting one is let go, the new one is the finger.
        const int resting = fingerIdOf(*primary_);
        // Reported where the finger came down, the only position kept for it.
        input.queueTouch(resting, primaryStart_, TouchPhase::Canceled);
        // From here on the resting finger's moves and its lift find no id and are ignored. Its id
        // is free again before track runs, so the new finger can take it.
        std::erase_if(fingers_, [&](const auto& f) { return f.first == *primary_; });
      }
      input.queueTouch(track(pointerId), at, TouchPhase::Began);
      if (takesOver) {
        handOver(input, pointerId, at);
      } else if (!primary_ && !mouseHeld_) {
        primary_ = pointerId;
        primaryStart_ = at;
        primaryResting_ = atEdge(at);
        input.queuePointerPress(at);
      }
      return;
    }
    case PointerPhase::Move: {
      const int id = fingerIdOf(pointerId);
      if (id < 0) return;
      input.queueTouch(id, at, TouchPhase::Moved);
      if (primary_ != pointerId) return;
      // Once past the slop, 12 pixels on 800 by 600, the finger counts as moving for the rest of
      // its press, even if it returns.
      if (primaryResting_ && std::hypot(at.x - primaryStart_.x, at.y - primaryStart_.y) >
                                 kRestingSlop * std::min(screen_.x, screen_.y))
        primaryResting_ = false;
      if (handover_ == pointerId) {
        handoverAt_ = at;  // the press, still to come, starts where the finger is now
      } else {
        input.queuePointerMove(at);
      }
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
        // Other fingers still down do not inherit the pointer; it waits for the next Down.
        primary_.reset();
        primaryResting_ = false;
        // The press has to be queued ahead of the release below, or the game would get a release
        // alone.
        if (handover_ == pointerId) afterFrame(input);  // lifted before its press: a tap
        input.queuePointerRelease(at);
      }
      return;
    }
  }
}

// Later events from the forgotten fingers or button find nothing held, so no second end is queued
// for them.
void WebInput::cancel(Input& input) {
  mouseHeld_ = false;
  primary_.reset();
  primaryResting_ = false;
  handover_.reset();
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
