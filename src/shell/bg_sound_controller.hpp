// The background-music keeper: its object (with the music's sound source) survives scene loads,
// and only the first keeper of the run lives; a later one removes its own object when it wakes.
// Its sound source may come before or after it on the object: a source that plays on load waits
// until the whole scene is awake, so a removed newcomer never starts (nor stops) the music.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class BgSoundController : public Component {
 public:
  static BgSoundController* instance;
  static BgSoundController* Instance() { return instance; }

  ~BgSoundController() override;
  std::string_view typeName() const override { return "BgSoundController"; }
  void awake() override;
};

}  // namespace bake
