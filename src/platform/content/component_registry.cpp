/*
 * Builds components from their type names through a map of factories. Registration asks a sample
 * of each platform type for its name and stores a factory under it; creation later looks the name
 * up and runs that factory.
 */
#include "platform/content/component_registry.hpp"

#include "platform/audio/sound_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_animator.hpp"
#include "platform/render/text_mesh.hpp"

namespace bake {

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
  auto it = factories_.find(name);
  // An unknown name gives null, which the scene reader turns into an "unknown component type"
  // error.
  return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(factories_.size());
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, factory] : factories_) out.push_back(name);
  return out;
}

namespace {
// Registers T under the name it reports itself, so a scene file and a probe spell it alike.
template <class T>
void addByTypeName(ComponentRegistry& registry) {
  // T needs a default constructor, both for this short-lived sample and for the factory.
  const T sample;
  registry.add<T>(std::string(sample.typeName()));
}
}  // namespace

void registerPlatformComponents(ComponentRegistry& registry) {
  addByTypeName<Sprite>(registry);
  addByTypeName<ClippedSprite>(registry);
  addByTypeName<TextMesh>(registry);
  addByTypeName<SpriteAnimator>(registry);
  addByTypeName<ParticleEmitter>(registry);
  addByTypeName<Camera>(registry);
  addByTypeName<BoxCollider>(registry);
  addByTypeName<SoundSource>(registry);
}

}  // namespace bake
