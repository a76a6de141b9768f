// Which sounds reach the audio device. Every sound source belongs to one channel: the music, or
// the sounds (effects and voices). A channel switched off still plays in the game's eyes (its
// sources start, run their length and stop as before, and the trace marks each sound "muted"),
// but nothing of it is sent to the device. In calm mode the music plays softer and no sound is
// sent louder than a gentle level. An engine service; without one everything sounds as asked.
#pragma once

#include <algorithm>

namespace bake {

enum class SoundChannel { Sounds, Music };

class AudioMix {
 public:
  // The settings keys that keep the two switches (1 on, 0 off; absent reads as on).
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kSoundsKey = "sounds";

  bool on(SoundChannel c) const { return c == SoundChannel::Music ? music_ : sounds_; }
  void set(SoundChannel c, bool on) { (c == SoundChannel::Music ? music_ : sounds_) = on; }

  // Calm mode: the music at this share of its volume, and every sound (music included) at most
  // this loud, so a sudden bang arrives softened.
  static constexpr float kCalmMusic = 0.5f;
  static constexpr float kCalmLoudest = 0.6f;
  // The volume sent to the device for a sound asked at `volume` on channel `c`.
  static float sentVolume(SoundChannel c, float volume, bool calm) {
    if (!calm) return volume;
    return std::min(c == SoundChannel::Music ? volume * kCalmMusic : volume, kCalmLoudest);
  }

 private:
  bool music_ = true;
  bool sounds_ = true;
};

}  // namespace bake
