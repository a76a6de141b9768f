#include "frontend/sdl/sdl_input.hpp"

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

bool InputTranslator::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 at = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        pointer_.mouseDown(input, at);
      else
        pointer_.mouseUp(input, at);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      pointer_.mouseMove(
          input, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      pointer_.fingerDown(input, e.tfinger.fingerId, fromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      pointer_.fingerMove(input, e.tfinger.fingerId, fromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      pointer_.fingerUp(input, e.tfinger.fingerId, fromFinger(e.tfinger.x, e.tfinger.y),
                        TouchPhase::Ended);
      return true;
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
          pointer_.cancel(input);
          return true;
        default:
          return false;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      pointer_.cancel(input);
      return true;
    default:
      return false;
  }
}

}  // namespace bake
