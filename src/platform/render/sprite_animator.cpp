/*
 * Plays named lists of pictures by changing the name held by the object's Sprite. Clips are read
 * and checked from scene JSON; play selects one and shows its first picture, and update turns
 * elapsed time into a frame number. The current clip is remembered by name and looked up on each
 * use, so no pointer is left dangling when the clip list changes.
 */
#include "platform/render/sprite_animator.hpp"

#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

namespace {
// Frame boundaries fall on sums of frame steps; a boundary must not be missed by rounding.
constexpr double kFrameEpsilon = 1e-6;

// `pointer` is the JSON path of this clip and grows with each key or index, so an error names the
// exact spot. Unknown keys are errors, which catches misspelt fields.
SpriteAnimator::Clip readClip(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_object()) throw SceneFileError(pointer, "expected a clip object");
  SpriteAnimator::Clip clip;
  for (const auto& [key, value] : j.items()) {
    const std::string at = pointer + "/" + jsonPointerEscape(key);
    if (key == "name") {
      if (!value.is_string()) throw SceneFileError(at, "expected a string");
      clip.name = value.get<std::string>();
    } else if (key == "frames") {
      if (!value.is_array()) throw SceneFileError(at, "expected an array of sprite names");
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
          throw SceneFileError(at + "/" + std::to_string(i), "expected a sprite name");
        clip.frames.push_back(value[i].get<std::string>());
      }
    } else if (key == "fps") {
      // Above 0 and within a float, also once converted (1e300 does not fit, 1e-300 becomes 0).
      const double fps = value.is_number() ? value.get<double>() : 0.0;
      if (!(fps > 0.0) || fps > std::numeric_limits<float>::max() ||
          !(static_cast<float>(fps) > 0.0f))
        throw SceneFileError(at, "expected a positive number");
      clip.fps = static_cast<float>(fps);
    } else if (key == "loop") {
      if (!value.is_boolean()) throw SceneFileError(at, "expected true or false");
      clip.loop = value.get<bool>();
    } else {
      throw SceneFileError(at, "unknown clip field (expected name, frames, fps or loop)");
    }
  }
  // Tested after the loop because the key may be absent as well as empty. An empty name must not
  // exist: play takes it to mean the default clip.
  if (clip.name.empty()) throw SceneFileError(pointer + "/name", "expected a clip name");
  return clip;
}
}  // namespace

void SpriteAnimator::configure(Fields& f) {
  if (const nlohmann::json* j = f.raw("clips")) {
    const std::string pointer = f.pointerOf("clips");
    if (!j->is_array()) throw SceneFileError(pointer, "expected an array of clips");
    // The list is replaced, not extended; when the key is absent, the clips already there stay.
    clips.clear();
    for (std::size_t i = 0; i < j->size(); ++i)
      clips.push_back(readClip((*j)[i], pointer + "/" + std::to_string(i)));
  }
  f.get("defaultClip", defaultClip);
  f.get("playOnStart", playOnStart);
  // Must follow the reading of the clips, or a valid default would not be found.
  if (!defaultClip.empty() && !find(defaultClip))
    f.fail("defaultClip", "expected the name of one of the clips");
}

void SpriteAnimator::start() {
  // A clip played before the first frame (by a controller's awake) is not replaced.
  if (playOnStart && !playing_ && current_.empty()) play();
}

void SpriteAnimator::update() {
  // The frame in which play was called adds no time, so the first picture isn't cut short by a
  // step that began before it.
  if (!playing_ || engine().time().frame == playedOnFrame_) return;
  const Clip* clip = find(current_);
  // Also guarantees a count of at least 1 for the fmod and the clamp below.
  if (!clip || clip->frames.empty()) {
    playing_ = false;
    return;
  }
  clipTime_ += engine().time().delta;
  // Counted in double and brought into the clip before it becomes an int, so a fast clip or a
  // long run never overflows the frame number.
  const double count = static_cast<double>(clip->frames.size());
  // At 10 fps, a time of 0.3 may add up to 0.29999999, which floors to 2; the epsilon lifts it to
  // 3.
  double reached = std::floor(clipTime_ * clip->fps + kFrameEpsilon);
  if (clip->loop) {
    // With 4 frames, a running number of 9 wraps to frame 1, even if a long step skipped several
    // pictures.
    reached = std::fmod(reached, count);
  } else if (reached >= count) {
    // A one-shot clip of 4 frames rests on frame 3. Playback ends but the picture stays.
    reached = count - 1;
    playing_ = false;
  }
  const int frame = static_cast<int>(reached);
  // The sprite is touched only when the frame changes, so a picture set from elsewhere lasts until
  // the next change.
  if (frame != frame_) {
    frame_ = frame;
    showFrame();
  }
}

void SpriteAnimator::play(const std::string& clip) {
  const std::string& name = clip.empty() ? defaultClip : clip;
  const Clip* c = find(name);
  // A failed request leaves the clip that is already running untouched.
  if (!c) {
    engine().log().error("sprite animator of \"" + gameObject().name() + "\" has no clip \"" +
                         name + "\"");
    return;
  }
  // Playing the current clip again restarts it from its first picture.
  current_ = c->name;
  frame_ = 0;
  clipTime_ = 0.0;
  playing_ = !c->frames.empty();
  playedOnFrame_ = engine().time().frame;
  showFrame();
}

// The clip name and picture are kept, but there is no resuming: play begins at frame 0.
void SpriteAnimator::stop() {
  playing_ = false;
}

const SpriteAnimator::Clip* SpriteAnimator::find(const std::string& name) const {
  // If two clips share a name, the first one is used.
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void SpriteAnimator::showFrame() {
  const Clip* clip = find(current_);
  // Covers clips with no frames, which play can select: the sprite then keeps its old picture.
  if (!clip || frame_ < 0 || frame_ >= static_cast<int>(clip->frames.size())) return;
  // Without a Sprite on the object the clip still runs, just unseen.
  if (auto* sprite = gameObject().get<Sprite>()) sprite->setSprite(clip->frames[frame_]);
}

}  // namespace bake
