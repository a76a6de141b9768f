/*
 * Turns requests to play and stop into calls on the audio device and events for the engine's
 * observers. A play first finds its clip in the sound catalogue and goes no further without one;
 * the device is then called unless the channel is off, and observers are told either way. Whether
 * the source's own clip is playing is worked out from a flag and an end time, not asked of the
 * device, so it holds without a device too.
 */
#include "platform/audio/sound_source.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/play_options.hpp"

namespace bake {

void SoundSource::configure(Fields& f) {
  f.get("clip", clip);
  f.get("volume", volume);
  if (volume < 0.0f) f.fail("volume", "expected a volume of 0 or more");
  f.get("loop", loop);
  f.get("playOnAwake", playOnAwake);
}

void SoundSource::awake() {
  // Once the whole wake is done: a neighbour waking after this source may destroy the object
  // (a second music keeper), and a source going away with its object must not start at all.
  if (playOnAwake) engine().afterWake(*this, [this] { play(); });
}

const ClipInfo* SoundSource::lookUp(const std::string& name) const {
  const std::string& who = gameObject().name();
  if (name.empty()) {
    engine().log().error("sound source \"" + who + "\" has no clip to play");
    return nullptr;
  }
  const auto* catalog = engine().findService<SoundCatalog>();
  const ClipInfo* info = catalog ? catalog->find(name) : nullptr;
  if (!info)
    engine().log().error("sound clip \"" + name + "\" of \"" + who +
                         "\" is not in the sound catalogue");
  return info;
}

bool SoundSource::muted() const {
  const auto* mix = engine().findService<AudioMix>();
  return mix && !mix->on(channel);
}

void SoundSource::play() {
  const ClipInfo* info = lookUp(clip);
  if (!info) return;
  const bool silent = muted();
  if (auto* device = engine().findService<AudioDevice>(); device && !silent)
    device->play(*this, *info, AudioMix::sentVolume(channel, volume, calmMode(engine())), loop);
  playing_ = true;
  // A 2.5 second clip started at real time 12.0 ends at 14.5; playing again before then moves the
  // end on. One-shots leave this and `playing_` alone.
  endsAt_ = engine().time().real + info->seconds;
  const SoundPlayed played{gameObject().name(), info->name, silent};
  engine().events().each([&](EngineObserver& o) { o.onSoundPlayed(played); });
}

void SoundSource::stop() {
  if (!isPlaying()) {
    // The clip ran out by itself, so no device call or event is due. The flag is still cleared, or
    // setting `loop` later would make the source count as playing again.
    playing_ = false;
    return;
  }
  // Cleared before the observers run, so one that asks isPlaying() gets false.
  playing_ = false;
  if (auto* device = engine().findService<AudioDevice>()) device->stop(*this);
  engine().events().each([&](EngineObserver& o) { o.onSoundStop(gameObject().name()); });
}

void SoundSource::playOneShot(const std::string& clipName, float volumeScale) {
  const ClipInfo* info = lookUp(clipName);
  if (!info) return;
  const bool silent = muted();
  if (auto* device = engine().findService<AudioDevice>(); device && !silent)
    device->playOneShot(*this, *info,
                        AudioMix::sentVolume(channel, volume * volumeScale, calmMode(engine())));
  const SoundPlayed played{gameObject().name(), info->name, silent};
  engine().events().each([&](EngineObserver& o) { o.onSoundPlayed(played); });
}

bool SoundSource::isPlaying() const {
  return playing_ && (loop || engine().time().real < endsAt_);
}

void SoundSource::onDestroy() {
  if (auto* device = engine().findService<AudioDevice>()) device->sourceGone(*this);
}

}  // namespace bake
