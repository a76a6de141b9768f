// Which sounds reach the audio device. Every sound source belongs to one channel: the music, or
// the sounds (effects and voices). A channel switched off still plays in the game's eyes (its
// sources start, run their length and stop as before, and the trace marks each sound "muted"),
// but nothing of it is sent to the device. An engine service; without one everything sounds.
#pragma once

namespace bake {

enum class SoundChannel { Sounds, Music };

class AudioMix {
 public:
  // The settings keys that keep the two switches (1 on, 0 off; absent reads as on).
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kSoundsKey = "sounds";

  bool on(SoundChannel c) const { return c == SoundChannel::Music ? music_ : sounds_; }
  void set(SoundChannel c, bool on) { (c == SoundChannel::Music ? music_ : sounds_) = on; }

 private:
  bool music_ = true;
  bool sounds_ = true;
};

}  // namespace bake
