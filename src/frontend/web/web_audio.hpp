// The page's sound: SoundSource changes played through the browser's Web Audio. Clips are decoded
// on first use and kept; long looping clips (the music) stream from an audio element. Browsers
// keep sound locked until the first touch or key: until then one-shot sounds are skipped and
// loops wait, then start (the page does that).
#pragma once

#include <string>
#include <unordered_map>

#include "platform/audio/sound_source.hpp"
#include "platform/core/engine.hpp"

namespace bake::web {

class WebAudio : public AudioDevice {
 public:
  explicit WebAudio(Engine& engine) : engine_(&engine) {}

  void play(SoundSource& source, const ClipInfo& clip, float volume, bool loop) override;
  void playOneShot(SoundSource& source, const ClipInfo& clip, float volume) override;
  void stop(SoundSource& source) override;
  void sourceGone(SoundSource& source) override;

  // Looping clips at least this long are streamed.
  static constexpr double kStreamSeconds = 20.0;

 private:
  // The clip's file, or empty (reported once) when it is missing.
  std::string fileOf(const ClipInfo& clip);
  int idOf(SoundSource& source);

  Engine* engine_;
  std::unordered_map<std::string, bool> missing_;  // clip files looked at: true when missing
  std::unordered_map<const SoundSource*, int> ids_;
  int nextId_ = 1;
};

}  // namespace bake::web
