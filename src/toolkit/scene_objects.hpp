// The small things every station does to its named objects: show and hide sprites, play bursts,
// cheer, run sprite animations, change sorting orders. Each looks the object up among the active
// objects of the scene; a missing object (or one without the component) is a MissingObject error,
// which stops the calling step there with what it did before left done.
#pragma once

#include <string_view>

#include "platform/core/scene.hpp"

namespace bake {

// Sprite colour white with alpha 1 (show) or alpha 0 (hide).
void showSprite(Scene& scene, std::string_view name);
void hideSprite(Scene& scene, std::string_view name);
void setSortingOrder(Scene& scene, std::string_view name, int order);

// Plays (with its children) or stops the particle emitter of the named object.
void playEmitter(Scene& scene, std::string_view name);
void stopEmitter(Scene& scene, std::string_view name);

// A praise sound from the named sound source together with a confetti burst from the named
// emitter.
void cheer(Scene& scene, std::string_view sound, std::string_view emitter);

// Plays the default clip of the named object's sprite animator, or stops it.
void playAnimation(Scene& scene, std::string_view name);
void stopAnimation(Scene& scene, std::string_view name);

// Enables or disables the box collider of the named object.
void setColliderEnabled(Scene& scene, std::string_view name, bool on);

}  // namespace bake
