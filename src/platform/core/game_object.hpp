// A named object of the scene: a transform in a parent/child hierarchy and an ordered list of
// components. Objects are created and owned by the Scene.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

// Thrown by the lookups that a step depends on; the engine's dispatcher logs it and the step
// stops there, with what it did before left done.
class MissingObject : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object starts a cache line, so that what a frame reads of it (see the fields) is one line.
class alignas(64) GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  // Hierarchy. With keepWorld the world position, rotation and scale stay as they are.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void setParent(GameObject* newParent, bool keepWorld = true);
  bool isDescendantOf(const GameObject& other) const;

  // Transform. Rotation is about z in degrees and is not wrapped: -1080 is three turns.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) { localPos_ = p; }
  float localRotation() const { return localRot_; }
  void setLocalRotation(float deg) { localRot_ = deg; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotation() const;
  void setRotation(float worldDeg);
  void rotate(float deg) { localRot_ += deg; }
  Vec3 lossyScale() const;
  Affine2 localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().inverse(); }
  Vec2 right() const;  // the world direction of the local x axis, unit length

  // Components. Adding one calls awake (and onEnable when the object is active) at once.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = Component::make<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> c, bool wake = true);

  // The first component of type T that is not marked for removal, or null.
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // T on this object or, depth first, on an active descendant.
  template <class T>
  T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
      if (ch->activeSelf())
        if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  // Like get, but a missing component is a MissingObject error.
  template <class T>
  T& require() const {
    if (auto* t = get<T>()) return *t;
    throw MissingObject("object \"" + name_ + "\" has no " + typeid(T).name() + " component");
  }
  void remove(Component& c) { c.removeSelf(); }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Keeps the object (and its children) alive across scene loads.
  void dontDestroyOnLoad();
  bool persistent() const;
  // Destroys the object and its children at the end of the frame.
  void destroy();
  bool destroyed() const { return destroyed_; }
  // Destroyed itself or below a destroyed parent: gone at the end of the frame.
  bool goingAway() const;
  // Whether a component added to it may hear trigger contacts (one whose class has trigger
  // handlers of its own, or one made without Component::make); stays set once set.
  bool hearsContacts() const { return hearsContacts_; }
  // Active in the hierarchy and not going away, in one walk up the parents.
  bool live() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (!o->active_ || o->destroyed_) return false;
    return true;
  }

  Scene& scene() const { return *scene_; }
  Engine& engine() const;

 private:
  friend class Scene;
  friend class Component;
  void propagateActive(bool wasActive);

  // What every frame reads (the walk up the parents, the transform, the components' list) comes
  // first, within the object's first 64 bytes; the names come last.
  GameObject* parent_ = nullptr;
  Scene* scene_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool hearsContacts_ = false;
  float localRot_ = 0.0f;
  Vec3 localPos_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<GameObject*> children_;
  mutable std::size_t order_ = 0;  // place in scene order, kept by Scene::orderOf
  std::string name_;
  std::string tag_ = "Untagged";
};

}  // namespace bake
