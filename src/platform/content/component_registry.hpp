// Type names to factories, so scene files can attach any component by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace bake {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void add(const std::string& name) {
    factories_[name] = [] { return Component::make<T>(); };
  }
  void add(const std::string& name, Factory f) { factories_[name] = std::move(f); }
  bool has(const std::string& name) const { return factories_.count(name) > 0; }
  std::unique_ptr<Component> create(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Factory> factories_;
};

// Sprite, ClippedSprite, TextMesh, SpriteAnimator, ParticleEmitter, Camera, BoxCollider,
// SoundSource.
void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace bake
