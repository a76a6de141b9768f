/*
 * Plays sound sources through SDL2_mixer, on a free channel or, for long loops, on the single
 * music stream. `owners_` records who last started a sound on each channel, and `channelOf_`
 * records where a source's own clip went. A sound that ends by itself updates neither, so a
 * remembered channel counts only while `owners_` still names the same source.
 */
#include "frontend/sdl/mixer_audio.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bake {

namespace {
constexpr int kChannels = 32;
// Rounds 0..1 onto the mixer's 0..128: 0.5 gives 64, and 1.7 is clamped to 128.
int mixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::shared_ptr<MixerAudio> MixerAudio::open(Engine& engine) {
  std::string problem;
  const MixerLibrary* mix = MixerLibrary::get(problem);
  if (!mix) {
    engine.log().info("no sound (" + problem + "); playing silently");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine.log().info(std::string("no sound device (") + SDL_GetError() + "); playing silently");
    return nullptr;
  }
  mix->Init(MIX_INIT_OGG);
  // A buffer of 1024 frames at 44100 Hz lasts about 23 ms.
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine.log().info(std::string("no sound device (") + SDL_GetError() + "); playing silently");
    // SDL's audio subsystem stays up: shutting it down waits on its device watcher (about 0.1 s
    // of start-up for nothing), and it holds no device.
    return nullptr;
  }
  mix->AllocateChannels(kChannels);
  std::shared_ptr<MixerAudio> audio(new MixerAudio(engine, *mix));
  // One owner for each channel, since `start` and `stop` index this vector by channel number.
  audio->owners_.resize(kChannels);
  return audio;
}

MixerAudio::~MixerAudio() {
  // Playback halts before the clips are freed, and they are freed before the device closes.
  mix_->HaltChannel(-1);
  mix_->HaltMusic();
  for (auto& [name, c] : chunks_)
    if (c) mix_->FreeChunk(c);
  for (auto& [name, m] : musics_)
    if (m) mix_->FreeMusic(m);
  mix_->CloseAudio();
  mix_->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::pathOf(const ClipInfo& clip) const {
  const auto* catalog = engine_->findService<SoundCatalog>();
  return (std::filesystem::path(catalog ? catalog->folder : std::string()) / clip.file).string();
}

void MixerAudio::takeOver() {
  const auto* catalog = engine_->findService<SoundCatalog>();
  if (!catalog) return;
  engine_->scene().forEach([&](GameObject& o) {
    if (o.goingAway()) return;
    for (SoundSource* s : o.getAll<SoundSource>()) {
      if (!s->isPlaying() || s->muted()) continue;
      // The clip starts from its beginning, however long the source has been playing; one the
      // catalog lacks is passed over.
      if (const ClipInfo* clip = catalog->find(s->clip)) play(*s, *clip, s->volume, s->loop);
    }
  });
}

Mix_Chunk* MixerAudio::chunk(const ClipInfo& clip) {
  auto it = chunks_.find(clip.name);
  if (it != chunks_.end()) return it->second;
  const std::string path = pathOf(clip);
  // The final 1 makes the mixer close the file stream itself.
  Mix_Chunk* c = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!c)
    engine_->log().error("sound clip \"" + clip.name + "\": \"" + path + "\" cannot be played (" +
                         SDL_GetError() + ")");
  chunks_.emplace(clip.name, c);
  return c;
}

Mix_Music* MixerAudio::music(const ClipInfo& clip) {
  auto it = musics_.find(clip.name);
  if (it != musics_.end()) return it->second;
  const std::string path = pathOf(clip);
  Mix_Music* m = mix_->LoadMUS(path.c_str());
  if (!m)
    engine_->log().error("sound clip \"" + clip.name + "\": \"" + path + "\" cannot be played (" +
                         SDL_GetError() + ")");
  musics_.emplace(clip.name, m);
  return m;
}

int MixerAudio::start(Mix_Chunk* c, float volume, bool loop) {
  // The first -1 picks any free channel, the one for loops repeats without end, and the last sets
  // no time limit.
  const int channel = mix_->PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
  if (channel < 0 || channel >= static_cast<int>(owners_.size())) return -1;
  // Volume stays with the channel after a sound ends, so each start sets it anew.
  mix_->Volume(channel, mixVolume(volume));
  return channel;
}

void MixerAudio::play(SoundSource& source, const ClipInfo& clip, float volume, bool loop) {
  // Without this a restarted source would leave its old sound running on a channel `channelOf_` no
  // longer names.
  stop(source);
  // A loop of 20 s streams; a loop of 19 s, or a 60 s clip played once, is decoded whole. A second
  // long loop replaces the first and takes over `musicOwner_`.
  if (loop && clip.seconds >= kStreamSeconds) {
    if (Mix_Music* m = music(clip)) {
      if (mix_->PlayMusic(m, -1) == 0) {
        mix_->VolumeMusic(mixVolume(volume));
        musicOwner_ = &source;
      }
    }
    return;
  }
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  const int channel = start(c, volume, loop);
  if (channel < 0) return;  // every channel busy: this sound is skipped
  owners_[channel] = {&source, false};
  channelOf_[&source] = channel;
}

void MixerAudio::playOneShot(SoundSource& source, const ClipInfo& clip, float volume) {
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  const int channel = start(c, volume, false);
  // One-shots stay out of `channelOf_`, so several can overlap and `stop` leaves them to finish.
  if (channel >= 0) owners_[channel] = {&source, true};
}

void MixerAudio::stop(SoundSource& source) {
  if (musicOwner_ == &source) {
    mix_->HaltMusic();
    musicOwner_ = nullptr;
  }
  auto it = channelOf_.find(&source);
  if (it == channelOf_.end()) return;
  const int channel = it->second;
  channelOf_.erase(it);
  // The channel may have finished and gone to another sound since; only its owner stops it.
  if (owners_[channel].source == &source && !owners_[channel].oneShot) {
    mix_->HaltChannel(channel);
    owners_[channel] = {};
  }
}

void MixerAudio::sourceGone(SoundSource& source) {
  stop(source);
  // This scan ends the one-shots that `stop` passes over. Clearing the owners also keeps a later
  // source at the same address from being taken for this one.
  for (std::size_t channel = 0; channel < owners_.size(); ++channel) {
    if (owners_[channel].source != &source) continue;
    mix_->HaltChannel(static_cast<int>(channel));
    owners_[channel] = {};
  }
}

bool MixerAudio::sounding(const SoundSource& source) const {
  if (musicOwner_ == &source) return mix_->PlayingMusic() != 0;
  auto it = channelOf_.find(&source);
  if (it == channelOf_.end()) return false;
  // The channel may be busy with another source's sound by now, so Playing alone would not answer
  // the question.
  return owners_[it->second].source == &source && mix_->Playing(it->second) != 0;
}

}  // namespace bake
