// Ray tests against all colliders, trigger contacts, and the delivery of pointer events to the
// object under the primary pointer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/object_pair_table.hpp"

namespace bake {

struct RayHit {
  BoxCollider* collider = nullptr;
  float distance = 0.0f;
  int order = 0;  // the collider's place in scene order (later objects have higher numbers)
};

// Every enabled collider on an active object that the ray hits within maxDistance, nearest first
// (equal distances in scene order). Physics::raycastAll without needing the system (with no
// Physics on the engine, the scene is walked for its colliders).
std::vector<RayHit> raycastColliders(Engine& engine, const Ray& ray, float maxDistance = 1e30f);

// Trigger contacts: after each frame's updates, every pair of objects with enabled colliders whose
// boxes overlap, at least one of the two colliders a trigger, gets triggerEnter on the first
// frame, triggerStay on later frames and triggerExit when they part, when a collider is disabled,
// removed or destroyed. Both objects' components receive the events, each with the other
// object's collider. An object with several colliders meets another object once: the contact
// lasts while any of their collider pairs touches.
class Physics : public System {
 public:
  // The nearest hit of any enabled collider on an active object, within maxDistance.
  std::optional<RayHit> raycast(Engine& engine, const Ray& ray, float maxDistance = 1e30f) const;
  std::vector<RayHit> raycastAll(Engine& engine, const Ray& ray, float maxDistance = 1e30f) const;

  // The enabled colliders on active objects that are not going away, in scene order (an
  // object's colliders in the order they were added). Valid until the scene next changes.
  const std::vector<BoxCollider*>& liveColliders(Engine& engine);

  void installed(Engine& engine) override;
  void physicsPhase(Engine& engine) override;
  void componentAdded(Component& c) override;
  void componentRemoved(Component& c) override;
  void sceneUnloading(Engine& engine) override;

 private:
  // Every collider attached to an object, whatever its state, with the number it was added
  // under: the system learns of colliders as they are added and removed instead of looking
  // through every component of the scene each frame.
  struct Entry {
    BoxCollider* collider;
    std::uint64_t added;
  };
  void track(BoxCollider& c);
  // Puts the colliders in scene order when the hierarchy or the set of colliders has changed.
  void sortColliders(const Scene& scene);
  // A collider's box as the sweep needs it, small so that the frame's boxes stay in the
  // first-level cache: the corners, which only the pairs that remain need, are apart.
  struct Bounds {
    Vec2 lo, hi;
    std::uint32_t object;  // the place in the live list of the object's first collider
    bool trigger;
  };
  // The pairs of colliders (indices into `live`, first < second) whose bounds overlap, at least
  // one of them a trigger, on different objects, in the order first then second.
  void candidatePairs(const std::vector<BoxCollider*>& live, const std::vector<Bounds>& bounds);

  // Two objects, the earlier in scene order first: the key of their contact.
  using ObjectPair = ObjectPairTable::Key;
  // Two objects touching, through one of their touching collider pairs.
  struct Contact {
    BoxCollider* first;  // earlier in scene order
    BoxCollider* second;
    ObjectPair objects() const { return {&first->gameObject(), &second->gameObject()}; }
  };
  enum class Kind { Enter, Stay, Exit };
  // Sends one event to the active, enabled components of self's object. Returns false when the
  // scene was unloaded by a handler, so the caller stops.
  bool deliver(Engine& engine, Kind kind, BoxCollider& self, BoxCollider& other);
  bool deliverPair(Engine& engine, Kind kind, const Contact& c);
  // Another touching collider pair of the contact's two objects, without `gone`.
  static std::optional<Contact> otherTouchingPair(const Contact& k, const BoxCollider& gone);

  // Contacts in the order they began, so events come in the same order on every run.
  std::vector<Contact> contacts_;

  std::vector<Entry> colliders_;  // in scene order once sorted
  std::uint64_t added_ = 0;
  bool unsorted_ = true;
  std::uint64_t sortedAt_ = 0;  // the scene's order version the list was sorted at
  std::vector<BoxCollider*> live_;
  std::uint64_t liveAt_ = 0;       // the scene's changes() live_ was made at; 0: to be made again
  std::uint64_t liveVersion_ = 0;  // counts the times live_ was made
  // Reused from frame to frame.
  std::vector<Bounds> bounds_;                // by place in the live list
  std::vector<std::array<Vec2, 4>> corners_;  // the same
  // All the sweep reads of a box, so it never goes back to the bounds or the colliders.
  struct SweepBox {
    float lo, hi;               // on the axis swept along
    float acrossLo, acrossHi;   // on the other one
    std::uint32_t index;        // into the live list
    std::uint32_t object : 31;  // as in Bounds: boxes of one object have the same
    std::uint32_t trigger : 1;
  };
  std::vector<SweepBox> sweep_;
  // Lanes across the sweep, of equal width from `origin` on; a box lies in every lane its
  // extent across reaches.
  struct Lanes {
    float origin = 0.0f;
    float scale = 0.0f;  // lanes per unit across
    std::uint32_t count = 1;
    std::uint32_t of(float across) const;  // the lane a place across falls in
  };
  // Deals the sorted sweep_ into lanes (laneBoxes_, lane l from laneStart_[l]).
  Lanes dealIntoLanes();
  struct LaneSpan {
    std::uint32_t first, last;  // the lanes a box reaches
  };
  std::vector<LaneSpan> laneSpans_;  // by place in sweep_
  std::vector<std::uint32_t> laneStart_, laneFill_;
  std::vector<SweepBox> laneBoxes_;
  // Last frame's sweep: its boxes in order and those left out (by place in the live list), the
  // axis and the live list it was made from.
  std::vector<std::uint32_t> sweepOrder_, oddBefore_;
  bool sweptAlongY_ = false;
  std::uint64_t sweptList_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_, dealtPairs_;
  std::vector<std::uint32_t> pairStart_;
  std::vector<BoxCollider*> frameColliders_;
  std::vector<Contact> touching_, previous_, ended_, exiting_, current_;
  ObjectPairTable touchingAt_;  // this frame's touching pairs of objects: their place in touching_
  std::vector<bool> goesOn_;    // by place in touching_: the contact began in an earlier frame
  std::uint64_t unloads_ = 0;   // counts scene unloads, which free colliders under our feet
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
  void sendToPressed(Engine& engine, void (Component::*handler)());
  GameObject* pressed_ = nullptr;
};

}  // namespace bake
