/*
 * Turns sound source changes into calls on the page, which knows each source only by a small
 * integer id. The id is made the first time a source plays and dropped when the source is gone.
 */
#include "frontend/web/web_audio.hpp"

#include <filesystem>

#include "frontend/web/web_bridge.hpp"

namespace bake::web {

std::string WebAudio::fileOf(const ClipInfo& clip) {
  const auto* catalog = engine_->findService<SoundCatalog>();
  const std::string path =
      (std::filesystem::path(catalog ? catalog->folder : std::string()) / clip.file).string();
  // The answer is kept for found and missing files alike, so the disk is checked once per path.
  auto it = missing_.find(path);
  if (it == missing_.end()) {
    std::error_code ec;
    const bool missing = !std::filesystem::is_regular_file(path, ec);
    if (missing)
      engine_->log().error("sound clip \"" + clip.name + "\": \"" + path +
                           "\" cannot be played (no such file)");
    it = missing_.emplace(path, missing).first;
  }
  return it->second ? std::string() : path;
}

int WebAudio::idOf(SoundSource& source) {
  auto it = ids_.find(&source);
  if (it != ids_.end()) return it->second;
  return ids_.emplace(&source, nextId_++).first->second;
}

void WebAudio::play(SoundSource& source, const ClipInfo& clip, float volume, bool loop) {
  const std::string path = fileOf(clip);
  const int id = idOf(source);
  if (path.empty()) {
    // A missing clip silences whatever the source was playing before.
    soundStop(id);
    return;
  }
  // A 20-second loop streams; a 60-second clip played once does not.
  soundPlay(id, path, volume, loop, loop && clip.seconds >= kStreamSeconds);
}

void WebAudio::playOneShot(SoundSource& source, const ClipInfo& clip, float volume) {
  const std::string path = fileOf(clip);
  if (!path.empty()) soundOneShot(idOf(source), path, volume);
}

void WebAudio::stop(SoundSource& source) {
  auto it = ids_.find(&source);
  if (it != ids_.end()) soundStop(it->second);
}

void WebAudio::sourceGone(SoundSource& source) {
  auto it = ids_.find(&source);
  if (it == ids_.end()) return;
  soundGone(it->second);
  // Without this, a new source allocated at the same address would inherit the old id.
  ids_.erase(it);
}

}  // namespace bake::web
