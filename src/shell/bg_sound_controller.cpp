#include "shell/bg_sound_controller.hpp"

#include "platform/audio/sound_source.hpp"

namespace bake {

BgSoundController* BgSoundController::instance = nullptr;

// The keeper goes away only with the engine; its place must not point at freed memory then.
BgSoundController::~BgSoundController() {
  if (instance == this) instance = nullptr;
}

void BgSoundController::awake() {
  if (instance && instance != this) {
    gameObject().destroy();
    return;
  }
  instance = this;
  gameObject().dontDestroyOnLoad();
  // Its sources play on load once the whole scene is awake, by then on the music channel.
  for (SoundSource* s : gameObject().getAll<SoundSource>()) s->channel = SoundChannel::Music;
}

void BgSoundController::applyMusicSwitch(Engine& engine) {
  if (!instance) return;
  const auto* mix = engine.findService<AudioMix>();
  const bool on = !mix || mix->on(SoundChannel::Music);
  for (SoundSource* s : instance->gameObject().getAll<SoundSource>()) {
    if (on)
      s->play();
    else
      s->stop();
  }
}

}  // namespace bake
