// A knob turned by the finger about its own centre: it keeps the angle between the finger and
// its own x axis that it had at the press.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

class RotateAxix : public Component {
 public:
  std::string_view typeName() const override { return "RotateAxix"; }
  void pointerDown() override;
  void pointerDrag() override;
  float grabAngle() const { return baseAngle; }

 private:
  // The pointer's screen position relative to the object's centre on the screen.
  Vec2 pointerFromCentre() const;
  float baseAngle = 0.0f;  // degrees
};

}  // namespace bake
