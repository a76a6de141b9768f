// The sound of the window: SoundSource changes played through SDL2_mixer. One mixer channel per
// playing source (looping ones loop until stopped), clips decoded on first use and kept; long
// looping clips (the music) are streamed instead of decoded whole. SDL2_mixer itself is loaded
// by the first open (mixer_library.hpp).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "frontend/sdl/mixer_library.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/core/engine.hpp"

namespace bake {

class MixerAudio : public AudioDevice {
 public:
  // Opens the sound device. A machine without one gets null and one log line; the game then plays
  // on silently.
  static std::shared_ptr<MixerAudio> open(Engine& engine);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void play(SoundSource& source, const ClipInfo& clip, float volume, bool loop) override;
  void playOneShot(SoundSource& source, const ClipInfo& clip, float volume) override;
  void stop(SoundSource& source) override;
  void sourceGone(SoundSource& source) override;

  // Starts what the engine's sound sources were playing before this device was installed (a
  // scene loaded before the window opened has started its music on the silent device).
  void takeOver();

  // The decoded clip (null, reported once, when its file is missing or cannot be decoded).
  Mix_Chunk* chunk(const ClipInfo& clip);
  // Whether the source's own clip is sounding now (tests).
  bool sounding(const SoundSource& source) const;

  // Looping clips at least this long are streamed.
  static constexpr double kStreamSeconds = 20.0;

 private:
  MixerAudio(Engine& engine, const MixerLibrary& mix) : engine_(&engine), mix_(&mix) {}
  std::string pathOf(const ClipInfo& clip) const;
  Mix_Music* music(const ClipInfo& clip);
  int start(Mix_Chunk* chunk, float volume, bool loop);

  struct Owner {
    const SoundSource* source = nullptr;
    bool oneShot = false;
  };
  Engine* engine_;
  const MixerLibrary* mix_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed, reported
  std::unordered_map<std::string, Mix_Music*> musics_;
  std::vector<Owner> owners_;  // by channel
  std::unordered_map<const SoundSource*, int> channelOf_;
  const SoundSource* musicOwner_ = nullptr;
};

}  // namespace bake
