// Pointer, touch and back-key state as the game sees it during one frame. Front ends queue raw
// events between frames; Engine::step latches them at the start of the frame, so "went down this
// frame" means "since the previous frame". Screen positions are pixels from the bottom-left corner
// (y up), like the camera's screen space.
#pragma once

#include <vector>

#include "platform/core/math.hpp"

namespace bake {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- read by game code during a frame ---
  Vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return held_; }
  bool pointerWentDown() const { return wentDown_; }
  bool pointerWentUp() const { return wentUp_; }
  // The pointer's release this frame is a cancel: the press ended without the player lifting it
  // anywhere (the window hid or lost focus), so it counts as lifted outside anything.
  bool pointerCanceled() const { return canceled_; }
  // How many cancels the game has seen (a cancel ends every finger too): a press that began at
  // one count and ended at another was cancelled, whenever its owner looks.
  unsigned cancels() const { return cancels_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
  bool backWentDown() const { return backDown_; }
  bool backWentUp() const { return backUp_; }
  bool backHeld() const { return backHeld_; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // --- written by front ends between frames ---
  void queuePointerPress(Vec2 pos) {
    pendingPointer_ = pos;
    pendingHeld_ = true;
    pendingDown_ = true;
  }
  void queuePointerMove(Vec2 pos) { pendingPointer_ = pos; }
  void queuePointerRelease(Vec2 pos) {
    pendingPointer_ = pos;
    pendingHeld_ = false;
    pendingUp_ = true;
  }
  void queueTouch(int fingerId, Vec2 pos, TouchPhase phase);
  // Ends the press and every finger at once, as a release outside any area: the pressed object
  // gets its release (a drag goes back where it rests), a held button does not click, touches
  // end as canceled. A press or a finger the game has not seen yet is dropped. For a window or
  // page that hides or loses focus while a finger or the button is down: its release never
  // comes.
  void cancelPointer();
  // Ends the press alone in the same way, the fingers going on: a front end that hands the
  // pointer from one finger to another (a hand resting on the screen's edge) ends the first
  // finger's press so.
  void cancelPress();
  void queueBackPress() {
    pendingBackDown_ = true;
    pendingBackHeld_ = true;
  }
  void queueBackRelease() {
    pendingBackUp_ = true;
    pendingBackHeld_ = false;
  }

  // Presses the game does not see: the one held (or queued) now, and every press that begins
  // before `untilReal` (seconds of real time, as passed to latch). A refused press stays unseen
  // until it is lifted: no press, no hold, no release, and its finger is left out of touches().
  // The engine calls it when a scene loads, so a tap aimed at the old scene never acts in the new
  // one.
  void refusePresses(double untilReal);
  double refusesPressesUntil() const { return refuseUntil_; }

  // Called by the engine at the start of each frame with the real time of the frame.
  void latch(double nowReal = 0.0);

 private:
  Vec2 pointer_;
  bool held_ = false, wentDown_ = false, wentUp_ = false, canceled_ = false;
  Vec2 pendingPointer_;
  bool pendingHeld_ = false, pendingDown_ = false, pendingUp_ = false, pendingCanceled_ = false;
  unsigned cancels_ = 0;
  bool pendingCancel_ = false;
  std::vector<Touch> touches_;  // the fingers the game sees
  std::vector<Touch> fingers_;  // every finger down, refused ones too
  std::vector<Touch> pendingTouches_;
  std::vector<int> refusedFingers_;
  double refuseUntil_ = -1.0;
  bool refusing_ = false;
  bool multiTouch_ = true;
  bool backDown_ = false, backUp_ = false, backHeld_ = false;
  bool pendingBackDown_ = false, pendingBackUp_ = false, pendingBackHeld_ = false;
  bool cursorVisible_ = true;
};

}  // namespace bake
