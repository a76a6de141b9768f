// The background-music keeper: its object (with the music's sound source) survives scene loads,
// and only the first keeper of the run lives; a later one removes its own object when it wakes.
// Its sound source may come before or after it on the object: a source that plays on load waits
// until the whole scene is awake, so a removed newcomer never starts (nor stops) the music.
//
// The keeper's sources are the music channel of the mix: with the music switched off they play
// silently, and switching it on or off applies to the music that is playing at once.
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

  // The music switch of the mix, applied to the keeper of the run: off stops its loop, on starts
  // it again. Without a keeper there is no music to change.
  static void applyMusicSwitch(Engine& engine);
};

}  // namespace bake
