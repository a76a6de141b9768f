// Two small effects that draw the eye to the thing to press next. Each starts one endless tween
// on its own object when it starts and does nothing after that; stopping the object's tweens
// ends the motion for good.
#pragma once

#include "platform/core/component.hpp"

namespace bake {

// An elastic pulse between the object's start scale and 1.1.
class ScaleBtnEffect : public Component {
 public:
  std::string_view typeName() const override { return "ScaleBtnEffect"; }
  void start() override;
};

// A rocking: a turn of +5 degrees at once, then back and forth between there and -5 degrees.
class ButtonEffect : public Component {
 public:
  std::string_view typeName() const override { return "ButtonEffect"; }
  void start() override;
};

// Makes the object pulse with its ScaleBtnEffect: a pulse paused by an earlier step goes on, and
// a new one is added only where the object has none, so a step run again never stacks a second
// pulse on the first.
void pulse(GameObject& object);
// Makes the object rock with a ButtonEffect, unless it rocks already.
void rock(GameObject& object);

}  // namespace bake
