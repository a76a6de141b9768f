// The frame every drag component shares. When the pointer goes down on the object it ends the
// object's moves (a slide-in it is taken from) and remembers where on the object it was grabbed;
// while the pointer is held the object follows it in the plane of the scene (depth 0); when it is
// lifted the drag ends. A tap on it (see dropTarget) shows where it goes, or, with tap to move
// on, lifts it for a second tap on its place. A scene's drag
// component adds its own rules to the three moments through the hooks below:
//
//   class fridge_drag : public DragFrame {
//    public:
//     fridge_drag() { pressSound = "touch"; releaseSound = "chun"; }
//     std::string_view typeName() const override { return "fridge_drag"; }
//    protected:
//     void dragRules(Vec2 p) override {
//       if (DropArea{-1.0f, 1.0f, -0.5f, 0.5f}.contains(p)) {
//         drop();
//         controller<fridgescene>("FridgeScene").traywork();
//       }
//     }
//     void releaseRules() override { returnTo({-3.1f, -1.2f}); }
//   };
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "toolkit/action_event.hpp"
#include "toolkit/drop_area.hpp"

namespace bake {

class DragFrame : public Component {
 public:
  // The engine's pointer events for the primary pointer on this object's collider.
  void pointerDown() override;
  void pointerDrag() override;
  void pointerUp() override;

  // Raised at the end of the press, drag and release handlers.
  ActionEvent ActionDownEvent;
  ActionEvent ActionMoveEvent;
  ActionEvent ActionUpEvent;

  Vec3 grabOffset() const { return offset; }
  // Where the object must be brought, as the scene shows it now (a world point); none when it
  // goes nowhere. A press lifted within kTouchSlop of where it went down (a tap) on an object
  // still to be dragged shows the way there: the object slides a little toward it and back,
  // with the cue arrow over it, instead of the release sound.
  virtual std::optional<Vec2> dropTarget() const { return std::nullopt; }
  // With tap to move on, where a second tap carries the object: its drop target, or, for a drag
  // that sweeps rather than drops, where the sweep goes now.
  virtual std::optional<Vec2> tapTarget() const { return dropTarget(); }

  static constexpr float kHintDistance = 0.6f;  // how far toward the target it slides
  static constexpr float kHintSeconds = 0.7f;   // there and back

  // Tap to move (the play option): a tap on an object still to be dragged lifts it instead (it
  // grows a little, stays where it is, and the cue arrow shows its target). The next press within
  // kPlaceReach of the target carries it there along a glide of kCarrySeconds, passing every
  // position to the scene's rules as a finger's drag would, so the same drop areas and steps
  // decide; a carry that ends without a drop is released as a drag is. A press anywhere else
  // puts it down again; a press on the object itself takes it up in the finger.
  static constexpr float kLiftScale = 1.1f;
  static constexpr float kPlaceReach = 1.0f;
  static constexpr float kCarrySeconds = 0.4f;
  bool lifted() const { return lifted_; }

 protected:
  // The scene's rules. dragRules gets the object's new position (it is in a drop area when
  // DropArea::contains says so); a drop there ends the drag for good.
  virtual void pressRules() {}
  virtual void dragRules(Vec2 /*position*/) {}
  virtual void releaseRules() {}

  // The pointer turned into a world point by the main camera at the depth of screenPoint.
  Vec3 pointerWorldPoint() const;
  // Ends dragging for good: stops the object's moves (the drop places it), disables and removes
  // this component and, unless told otherwise, the object's box collider, so the object takes no
  // more touches.
  void drop(bool removeCollider = true);
  // Puts the object back at its rest place at once: local (x, y) with depth 0.
  void returnTo(Vec2 localXY);
  // The controller component T on the scene object `objectName`.
  template <class T>
  T& controller(std::string_view objectName) const {
    return scene().require<T>(objectName);
  }

  // Names of the scene objects whose sound sources play at the press and at the release; empty
  // for none.
  std::string pressSound;
  std::string releaseSound;

  Vec3 screenPoint;  // its depth is where the pointer's screen position becomes a world point
  Vec3 offset;       // the object's world position minus the pointer's world point at the press

 private:
  Routine slideToward(Vec2 target);
  // Tap to move: lifted until the next press, then carried to `target` or put down.
  Routine liftedUntilPress(Vec2 target);
  Routine carryTo(Vec2 target);
  void putDown();

  Vec3 pressedAt_;          // the pointer's world point at the press
  bool wandered_ = false;   // the pointer has left kTouchSlop of pressedAt_ since the press
  bool hinting_ = false;    // the tap hint is playing
  bool lifted_ = false;     // tap to move: lifted, waiting for the tap on its place
  bool carrying_ = false;   // tap to move: on its way to its place
  Vec3 restScale_;          // its scale before it was lifted
  bool heldPulse_ = false;  // its running tweens were paused for the lift
};

}  // namespace bake
