// The stations' way home that a child's stray taps cannot set off. A press alone does nothing:
// the finger must stay on the button for `holdSeconds` of real time, while a ring of segments
// lights up around it one step at a time, and then `homeScene` loads (a scene load like any
// other: the station is discarded, nothing is saved). Lifting the finger early or sliding it off
// the button cancels the hold, and the ring runs back to empty; sliding back on does not resume
// it, a new press starts over. A mere tap fills the ring half way and back, as a hint to hold.
// Real time, so a stopped game clock does not hold it up.
//
// The object carries the button's Sprite and a BoxCollider; the press reaches it like any other
// (the nearest collider along the ray takes it). The component makes the ring itself, as
// children of its object: the empty track around the button, always shown with it, and one
// segment object per step, each the same picture turned by one step, shown as the ring fills.
//
// While the `hiddenWhile` object is active (a full-screen loading panel), the button and its ring
// are hidden, its collider is off and any hold is cancelled; it comes back when the object goes.
//
// Scene-file fields: "homeScene" (default "selection"), "holdSeconds" (above 0, default 1),
// "hiddenWhile" (an object, default none), "ringSegments" (12 to 96, default 24; the segment
// picture covers one step of that many), "ringTrack" and "ringSegment" (sprite names, defaults
// "home_ring_track" and "home_ring_segment"), "pressedScale" (the button's scale factor while
// held, above 0, default 1.08).
//
// Each station scene carries one, named "home", at z -8 (nearer the camera than anything of the
// station) and sorting order 55 (above the station, below the confetti and the loading panel),
// in a corner the station's play never uses (HomeButton.NothingThePlayNeedsEverSharesItsCorner).
// tools/art/home_button_art.py draws its pictures.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

class Sprite;

class HomeHoldButton : public Component {
 public:
  std::string_view typeName() const override { return "HomeHoldButton"; }
  void configure(Fields& f) override;
  void awake() override;
  void update() override;
  void pointerDown() override;
  void pointerDrag() override;
  void pointerUp() override;

  // Scene settings.
  std::string homeScene = "selection";
  float holdSeconds = 1.0f;
  GameObject* hiddenWhile = nullptr;
  int ringSegments = 24;
  std::string ringTrack = "home_ring_track";
  std::string ringSegment = "home_ring_segment";
  float pressedScale = 1.08f;

  // A press lifted sooner than this is a tap: the ring fills half way and runs back over
  // kHintSeconds (real time), to show that the button wants a hold.
  static constexpr double kTapSeconds = 0.35;
  static constexpr double kHintSeconds = 0.8;
  static constexpr float kHintFill = 0.5f;

  // State, readable for tests.
  bool holding() const { return holding_; }
  bool hinting() const { return hintStart_ >= 0.0; }
  // How full the ring is, 0 to 1, and how many of its segments show.
  float progress() const { return progress_; }
  int litSegments() const { return lit_; }
  bool hidden() const { return hidden_; }

 private:
  void buildRing();
  void cancel();
  void setHidden(bool on);
  void showRing();
  bool pointerOnButton() const;
  double now() const;

  std::vector<Sprite*> segments_;
  Sprite* track_ = nullptr;
  bool holding_ = false;
  bool hidden_ = false;
  bool sentHome_ = false;  // the load is asked for; nothing more until the finger lifts
  double holdStart_ = 0.0;
  double hintStart_ = -1.0;  // real time the tap's hint began; below 0: none
  double lastTick_ = 0.0;    // real time of the last ring update, for the emptying
  float progress_ = 0.0f;
  int lit_ = 0;
  Vec3 restScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace bake
