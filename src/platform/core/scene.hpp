// The objects alive in the game: those of the current scene and those kept across scene loads.
// Lookups by name see only objects that are active in the hierarchy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.hpp"

namespace bake {

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(&engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }

  GameObject& create(std::string name, GameObject* parent = nullptr);

  // The first object with that name that is active in the hierarchy, or null.
  GameObject* find(std::string_view name) const;
  // Any object with that name, active or not (probes, scene wiring).
  GameObject* findAny(std::string_view name) const;
  // Like find, but a miss is a MissingObject error.
  GameObject& require(std::string_view name) const;
  template <class T>
  T& require(std::string_view name) const {
    return require(name).require<T>();
  }

  // Whether the object is still one of the scene's (plain pointers from scene files may name an
  // object destroyed since). True until the end of the frame in which it is destroyed.
  bool contains(const GameObject* object) const;

  // Objects in scene order: roots in creation order, each followed by its children, depth first.
  std::vector<GameObject*> ordered() const;
  template <class F>
  void forEach(F&& f) const {
    for (auto* r : roots_) visit(*r, f);
  }
  // Only the objects active in the hierarchy and not going away, in scene order; cheaper than
  // forEach plus a test per object, since inactive subtrees are skipped whole.
  template <class F>
  void forEachActive(F&& f) const {
    for (auto* r : roots_) visitActive(*r, f);
  }
  // The first object in scene order for which f is true, or null: the walk stops there.
  // findActive looks only at the objects forEachActive visits.
  template <class F>
  GameObject* findFirst(F&& f) const {
    for (auto* r : roots_)
      if (GameObject* g = findIn(*r, f, false)) return g;
    return nullptr;
  }
  template <class F>
  GameObject* findActive(F&& f) const {
    for (auto* r : roots_)
      if (GameObject* g = findIn(*r, f, true)) return g;
    return nullptr;
  }
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t size() const { return objects_.size(); }

  // The object's place in scene order (0 for the first root). Kept from one walk of the scene
  // until the hierarchy next changes, so systems that keep their own lists of components can sort
  // them in scene order without walking the scene every frame.
  std::size_t orderOf(const GameObject& o) const;
  // Changes whenever an object is made, reparented or taken out of the hierarchy.
  std::uint64_t orderVersion() const { return orderVersion_; }
  // Changes whenever the set of components the frame loop runs may have changed: an object made,
  // reparented, (de)activated or destroyed, a component added, woken, enabled, disabled or
  // removed. The engine keeps its list of them from one frame to the next while this stands.
  std::uint64_t changes() const { return changes_; }
  void noteChange() { ++changes_; }

  // Engine internals: end-of-frame clean-up and scene unload.
  bool hasPendingDestroys() const { return pendingDestroys_; }
  void flushDestroyed();
  void destroyNonPersistent();

 private:
  friend class GameObject;
  friend class Component;
  template <class F>
  static void visit(GameObject& o, F& f) {
    f(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i], f);
  }
  template <class F>
  static GameObject* findIn(GameObject& o, F& f, bool activeOnly) {
    if (activeOnly && (!o.active_ || o.destroyed_)) return nullptr;
    if (f(o)) return &o;
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (GameObject* g = findIn(*o.children_[i], f, activeOnly)) return g;
    return nullptr;
  }
  template <class F>
  static void visitActive(GameObject& o, F& f) {
    if (!o.active_ || o.destroyed_) return;
    f(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) visitActive(*o.children_[i], f);
  }
  void destroyNow(GameObject& o);
  void detach(GameObject& o);

  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  bool pendingDestroys_ = false;
  std::uint64_t orderVersion_ = 1;
  std::uint64_t changes_ = 1;
  mutable std::uint64_t orderedAt_ = 0;  // the version the objects' order_ fields were set at
};

}  // namespace bake
