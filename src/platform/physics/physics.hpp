// Ray tests against all colliders, trigger contacts, and the delivery of pointer events to the
// object under the primary pointer.
#pragma once

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"

namespace bake {

struct RayHit {
  BoxCollider* collider = nullptr;
  float distance = 0.0f;
};

// Trigger contacts: after each frame's updates, every pair of enabled colliders on active objects
// of which at least one is a trigger and whose boxes overlap gets triggerEnter on the first frame,
// triggerStay on later frames and triggerExit when they part, when one is disabled, removed or
// destroyed. Both objects' components receive the events, each with the other collider.
class Physics : public System {
 public:
  // The nearest hit of any enabled collider on an active object, within maxDistance.
  std::optional<RayHit> raycast(Engine& engine, const Ray& ray, float maxDistance = 1e30f) const;
  std::vector<RayHit> raycastAll(Engine& engine, const Ray& ray, float maxDistance = 1e30f) const;

  void physicsPhase(Engine& engine) override;
  void componentRemoved(Component& c) override;
  void sceneUnloading(Engine& engine) override;

 private:
  std::set<std::pair<BoxCollider*, BoxCollider*>> contacts_;
};

// Pointer delivery for the primary pointer: the press goes to the object whose collider is
// nearest the camera along the ray through the pointer (ties: the one drawn on top); while the
// pointer is held every frame sends pointerDrag to that object, moved or not; the release sends
// pointerUp to it wherever the pointer is. Runs in the input phase, before component updates.
class PointerSystem : public System {
 public:
  void inputPhase(Engine& engine) override;
  void objectDestroyed(GameObject& o) override;
  GameObject* pressedObject() const { return pressed_; }

 private:
  GameObject* pressed_ = nullptr;
};

}  // namespace bake
