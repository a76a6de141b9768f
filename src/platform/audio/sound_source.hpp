// Sound sources hold what should be playing; the AudioDevice service (the front end's mixer, or
// the silent one) turns their changes into sound. Every play and stop is also a trace event. A
// source whose channel the AudioMix has switched off plays and stops all the same, but sends
// nothing to the device.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/audio/audio_mix.hpp"
#include "platform/core/component.hpp"

namespace bake {

class SoundSource;

struct ClipInfo {
  std::string name;
  std::string file;  // relative to the sound folder
  double seconds = 0.0;
};

// Clip names to files and lengths. An engine service.
class SoundCatalog {
 public:
  void add(ClipInfo info) { clips_[info.name] = std::move(info); }
  const ClipInfo* find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
  }
  const std::unordered_map<std::string, ClipInfo>& all() const { return clips_; }
  std::string folder;

 private:
  std::unordered_map<std::string, ClipInfo> clips_;
};

// What the front end implements. The default does nothing (headless, no sound card).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void play(SoundSource& /*source*/, const ClipInfo& /*clip*/, float /*volume*/,
                    bool /*loop*/) {}
  virtual void playOneShot(SoundSource& /*source*/, const ClipInfo& /*clip*/, float /*volume*/) {}
  virtual void stop(SoundSource& /*source*/) {}
  virtual void sourceGone(SoundSource& /*source*/) {}
};

class SoundSource : public Component {
 public:
  std::string_view typeName() const override { return "SoundSource"; }
  void configure(Fields& f) override;
  void awake() override;
  void onDestroy() override;

  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  // The music keeper puts its own source on the music channel; every other source is a sound.
  SoundChannel channel = SoundChannel::Sounds;

  void play();
  void stop();
  // Plays `clipName` once over whatever the source plays; it does not change `clip`.
  void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
  // The source's own clip is playing (a looping clip until stopped; otherwise for its length in
  // real time).
  bool isPlaying() const;
  // Its channel is switched off: what it plays is not sent to the audio device.
  bool muted() const;

 private:
  const ClipInfo* lookUp(const std::string& name) const;
  bool playing_ = false;
  double endsAt_ = 0.0;
};

}  // namespace bake
