// Blinking on game time: timed loops on the sprite of the object (shown = white alpha 1, hidden =
// white alpha 0). They stop when the component is removed or the object is deactivated, leaving
// the sprite as it last was.
#pragma once

#include "platform/core/component.hpp"

namespace bake {

// Hidden for a random 0-1 s, shown for a random 0-1 s, and over again; each wait drawn afresh.
class BlinkEffect : public Component {
 public:
  std::string_view typeName() const override { return "BlinkEffect"; }
  void start() override;
  float currentWait() const { return time; }

 private:
  Routine blink();
  float time = 0.0f;  // the wait now running
};

// After 0.2 s with the sprite as it is: shown 0.2 s, hidden 0.2 s, and over again.
class ReadyEffect : public Component {
 public:
  std::string_view typeName() const override { return "ReadyEffect"; }
  void start() override;

 private:
  Routine blink();
};

}  // namespace bake
