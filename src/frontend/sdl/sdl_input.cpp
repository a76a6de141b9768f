#include "frontend/sdl/sdl_input.hpp"

#include <algorithm>

namespace bake {

Vec2 InputTranslator::fromWindow(float x, float y) const {
  const float kx = window_.x > 0.0f ? pixels_.x / window_.x : 1.0f;
  const float ky = window_.y > 0.0f ? pixels_.y / window_.y : 1.0f;
  // SDL gives whole window points; the point's centre is where the pointer is.
  return {(x + 0.5f) * kx, pixels_.y - (y + 0.5f) * ky};
}

Vec2 InputTranslator::fromFinger(float x, float y) const {
  return {x * pixels_.x, (1.0f - y) * pixels_.y};
}

int InputTranslator::fingerIdOf(SDL_FingerID finger) const {
  for (const auto& [f, id] : fingers_)
    if (f == finger) return id;
  return -1;
}

int InputTranslator::track(SDL_FingerID finger) {
  // The smallest id not in use, as on phones: the first finger is 0, a second one 1, ...
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& e) { return e.second == id; }))
    ++id;
  fingers_.emplace_back(finger, id);
  return id;
}

void InputTranslator::cancel(Input& input) {
  mouseHeld_ = false;
  primary_.reset();
  fingers_.clear();
  input.cancelPointer();
}

bool InputTranslator::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 at = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (primary_) return true;  // a finger holds the pointer
        mouseHeld_ = true;
        input.queuePointerPress(at);
      } else if (mouseHeld_) {
        mouseHeld_ = false;
        input.queuePointerRelease(at);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || primary_) return true;
      input.queuePointerMove(
          fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN: {
      // With multi-touch off the game sees one finger: later ones are ignored until it lifts.
      if (!input.multiTouchEnabled() && !fingers_.empty()) return true;
      if (fingerIdOf(e.tfinger.fingerId) >= 0) return true;
      const Vec2 at = fromFinger(e.tfinger.x, e.tfinger.y);
      input.queueTouch(track(e.tfinger.fingerId), at, TouchPhase::Began);
      if (!primary_ && !mouseHeld_) {
        primary_ = e.tfinger.fingerId;
        input.queuePointerPress(at);
      }
      return true;
    }
    case SDL_FINGERMOTION: {
      const int id = fingerIdOf(e.tfinger.fingerId);
      if (id < 0) return true;
      const Vec2 at = fromFinger(e.tfinger.x, e.tfinger.y);
      input.queueTouch(id, at, TouchPhase::Moved);
      if (primary_ == e.tfinger.fingerId) input.queuePointerMove(at);
      return true;
    }
    case SDL_FINGERUP: {
      const int id = fingerIdOf(e.tfinger.fingerId);
      if (id < 0) return true;
      const Vec2 at = fromFinger(e.tfinger.x, e.tfinger.y);
      input.queueTouch(id, at, TouchPhase::Ended);
      std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
      if (primary_ == e.tfinger.fingerId) {
        primary_.reset();
        input.queuePointerRelease(at);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode key = e.key.keysym.scancode;
      if (key != SDL_SCANCODE_ESCAPE && key != SDL_SCANCODE_AC_BACK) return false;
      if (e.type == SDL_KEYDOWN) {
        if (!e.key.repeat) input.queueBackPress();
      } else {
        input.queueBackRelease();
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // Hidden, minimised or no longer in front: the button's or a finger's release will not
      // reach the game, so the press ends here.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          cancel(input);
          return true;
        default:
          return false;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      cancel(input);
      return true;
    default:
      return false;
  }
}

}  // namespace bake
