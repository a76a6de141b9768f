/*
 * Ties the names used in scene files to the toolkit's component classes. Each name is a string
 * written out by hand, so renaming a class leaves the scene files valid, while changing a string
 * breaks the files that use it.
 */
#include "toolkit/register_toolkit.hpp"

#include "toolkit/arrow_effects.hpp"
#include "toolkit/bg_scrollling.hpp"
#include "toolkit/blink_effects.hpp"
#include "toolkit/button_effects.hpp"
#include "toolkit/collision_script.hpp"
#include "toolkit/drag.hpp"
#include "toolkit/home_hold_button.hpp"
#include "toolkit/idle_cue.hpp"
#include "toolkit/motion_helpers.hpp"
#include "toolkit/rotate_axix.hpp"
#include "toolkit/touch_button.hpp"

namespace bake {

// EveryFrameLate has no entry: its late() is pure virtual, so it cannot be created by itself.
void registerToolkit(ComponentRegistry& registry) {
  registry.add<TouchButton>("TouchButton");
  registry.add<ScaleBtnEffect>("ScaleBtnEffect");
  registry.add<ButtonEffect>("ButtonEffect");
  registry.add<Drag>("Drag");
  registry.add<DragMixIngredients>("DragMixIngredients");
  registry.add<DownArrowEffect>("DownArrowEffect");
  registry.add<UpArrowEffect>("UpArrowEffect");
  registry.add<LeftArrowEffect>("LeftArrowEffect");
  registry.add<RightArrowEffect>("RightArrowEffect");
  registry.add<ArrowEffect>("ArrowEffect");
  registry.add<LoopRotate>("LoopRotate");
  registry.add<BlinkEffect>("BlinkEffect");
  registry.add<ReadyEffect>("ReadyEffect");
  registry.add<RotateAxix>("RotateAxix");
  registry.add<Rotation>("Rotation");
  registry.add<ScrollScript>("ScrollScript");
  registry.add<bgScrollling>("bgScrollling");
  registry.add<CollisionScript>("CollisionScript");
  // HomeHoldButton::typeName() returns this same name from a separate string, so a change to one
  // needs the same change to the other.
  registry.add<HomeHoldButton>("HomeHoldButton");
  registry.add<IdleCue>("IdleCue");
}

}  // namespace bake
