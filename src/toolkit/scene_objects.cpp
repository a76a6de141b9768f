/*
 * Gives station code one-line actions on objects known by name. Each call looks the object's
 * component up afresh and acts on it at once; no pointer is kept, so an object replaced under the
 * same name is found by the next call.
 */
#include "toolkit/scene_objects.hpp"

#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_animator.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

void showSprite(Scene& scene, std::string_view name) {
  scene.require<Sprite>(name).show();
}

void hideSprite(Scene& scene, std::string_view name) {
  scene.require<Sprite>(name).hide();
}

void setSortingOrder(Scene& scene, std::string_view name, int order) {
  scene.require<Sprite>(name).sortingOrder = order;
}

void playEmitter(Scene& scene, std::string_view name) {
  scene.require<ParticleEmitter>(name).play();
}

void stopEmitter(Scene& scene, std::string_view name) {
  scene.require<ParticleEmitter>(name).stop();
}

// The sound starts before the emitter is looked up, so a missing emitter still leaves the sound
// playing, while a missing sound means no burst.
void cheer(Scene& scene, std::string_view sound, std::string_view emitter) {
  playSceneSound(scene, sound);
  playEmitter(scene, emitter);
}

void playAnimation(Scene& scene, std::string_view name) {
  scene.require<SpriteAnimator>(name).play();
}

void stopAnimation(Scene& scene, std::string_view name) {
  scene.require<SpriteAnimator>(name).stop();
}

void setColliderEnabled(Scene& scene, std::string_view name, bool on) {
  scene.require<BoxCollider>(name).setEnabled(on);
}

}  // namespace bake
