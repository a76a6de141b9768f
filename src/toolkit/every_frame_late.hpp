// A component that does its work late in every frame, after the frame's updates, pointer events,
// steps and timed calls, so what it shows follows everything else that frame changed. While it
// is enabled a routine calls `late()`: at once when it is enabled, then once a frame; disabling
// it stops the routine.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

namespace bake {

class EveryFrameLate : public Component {
 public:
  void onEnable() override;
  void onDisable() override;

 protected:
  // The frame's late work.
  virtual void late() = 0;

 private:
  Routine everyFrame();
};

}  // namespace bake
