// The cupcake baking station. The scene opens behind the loading panel. The child taps the oven
// door open, carries the tray of raw cupcakes from the table into the oven, taps the door shut and
// presses the on button. The oven's display counts down from 9 to 0, one step a second, ticking
// all the while; then the baked cupcakes show in the oven. The child opens the door again and
// carries the baked tray out to the table, and the Next button springs in. One guide arrow
// ("Arrow") jumps from target to target to show each next action.
//
// The countdown lives in GameManager::timecount: 10 when the scene starts (the tray is not baked
// yet), 9 down to 0 while the oven bakes, -1 once it is done.
//
// Scene objects: "Cupbaking" (this controller), "door" and "opendoor" (the closed and the open
// oven door, touch buttons sending ovenbtn and closedoor), "btnon" (sending onbtn), "Text" (the
// countdown's text mesh), "tray" and "baked" (the raw and the baked tray, which get tray_drag),
// "Arrow", "Next" (sending nextbtn), the sounds "letsplay", "amazing", "rbest", "clocksound",
// "touch", "chun", the emitters "green", "blue", "d1", "d2", and the loading panel with "tload"
// and "text".
//
// Scene-file fields of cupbaking: "tchange" (the object put away when the baking ends), and
// "Loading" and "fill" (the loading panel and its bar's fill).
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "shell/loading_bar.hpp"
#include "toolkit/drag_frame.hpp"
#include "toolkit/every_frame_late.hpp"

namespace bake {

class Sprite;

class cupbaking : public Component {
 public:
  std::string_view typeName() const override { return "cupbaking"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps, in the order of play.
  void ovenbtn();    // the closed door is tapped: the oven opens
  void settray();    // the raw tray was dropped into the oven: it glides onto the rack
  void closedoor();  // the open door is tapped: the oven shuts and the on button goes live
  void onbtn();      // the on button is pressed: the countdown starts
  void timer();      // one tick of the countdown, once a second; the last one ends the baking
  void shownext();   // the baked tray is on the table: Next springs in
  void nextbtn();    // Next is tapped: on to the decoration station
  // Moves the guide arrow "Arrow" to (pX, pY), where it bobs.
  void downArrow(float pX, float pY);

  GameObject* tchange = nullptr;  // put away (deactivated) the moment the baking ends
  LoadingBar bar;                 // Loading, fill and isok

  static constexpr int kUnbaked = 10;        // timecount before the oven is switched on
  static constexpr double kTickSeconds = 1;  // one step of the countdown
};

// The drag of the raw tray ("tray") and of the baked one ("baked"). What it does at the press,
// on every drag frame and at the release depends on the name of the object that carries it: one
// row of kRules each.
class tray_drag : public DragFrame {
 public:
  std::string_view typeName() const override { return "tray_drag"; }
  void awake() override;

  struct Rules {
    std::string_view object;
    // The press and release rules run only while the tray is unbaked (timecount 10); the drop
    // runs in any case.
    bool onlyUnbaked;
    // Press: the sorting order the tray's sprite takes while it is carried (-1: unchanged), and
    // where the arrow then points (shown first when showArrowOnPress).
    int heldOrder;
    bool showArrowOnPress;
    Vec2 pressArrow;
    // Where the tray drops (world coordinates, strict bounds, tested on every drag frame).
    DropArea area;
    // The drop: the arrow is hidden first when hideArrowOnDrop; the drag goes (with the collider
    // unless keepsCollider), the tray is put at dropAt (local) and the controller runs dropStep.
    bool hideArrowOnDrop;
    bool keepsCollider;
    Vec2 dropAt;
    std::string_view dropStep;
    // A release outside the area: the sorting order goes back to restOrder (-1: unchanged), the
    // arrow points at releaseArrow and the tray goes back at once to rest (local).
    int restOrder;
    Vec2 releaseArrow;
    Vec2 rest;
  };
  static const std::array<Rules, 2> kRules;
  std::optional<Vec2> dropTarget() const override;
  // The row of that object, or null: an object without a row only follows the finger.
  static const Rules* rulesFor(std::string_view objectName);

 protected:
  void pressRules() override;
  void dragRules(Vec2 position) override;
  void releaseRules() override;

 private:
  // The row of this object when its press and release rules apply now.
  const Rules* liveRules() const;
  cupbaking& station() const;
};

// The warm light inside the oven: shows its sprite, softly pulsing, while the oven bakes
// (GameManager::timecount from 9 down to 0) and hides it otherwise. It looks at the count late in
// every frame, after the frame's updates and timed calls (the countdown's ticks).
class oven_glow : public EveryFrameLate {
 public:
  std::string_view typeName() const override { return "oven_glow"; }

  static constexpr float kLowAlpha = 0.8f;      // the dimmest point of the pulse
  static constexpr double kPulseSeconds = 1.2;  // one breath of the light

 protected:
  void late() override { light(); }

 private:
  void light();
  double litSince_ = -1.0;  // game time the light came on; -1 while it is off
};

// A picture made of several sprites, this object's and its descendants': the descendants take
// this sprite's colour (so showing or hiding it shows or hides them all) and keep their sorting
// orders relative to it (so raising it raises them all). They follow late in every frame, after
// the frame's steps, pointer events and timed calls, so the picture changes as one.
class sprite_layers : public EveryFrameLate {
 public:
  std::string_view typeName() const override { return "sprite_layers"; }
  void awake() override;

 protected:
  void late() override { follow(); }

 private:
  void collect(GameObject& object);
  void follow();
  Sprite* base_ = nullptr;
  std::vector<std::pair<Sprite*, int>> layers_;  // each layer and its order above the base
};

}  // namespace bake
