/*
 * Looks a sound source up by name and plays it.
 */
#include "toolkit/scene_sound.hpp"

#include "platform/audio/sound_source.hpp"

namespace bake {

void playSceneSound(Scene& scene, std::string_view name) {
  scene.require<SoundSource>(name).play();
}

}  // namespace bake
