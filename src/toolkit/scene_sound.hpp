// Scenes keep their effect sounds on named objects ("touch", "chun", "hurrah", ...); this plays
// the sound source of one of them.
#pragma once

#include <string_view>

#include "platform/core/scene.hpp"

namespace bake {

// Plays the SoundSource of the active scene object `name`. A missing object or sound source is a
// MissingObject error, which stops the calling step there.
void playSceneSound(Scene& scene, std::string_view name);

}  // namespace bake
