/*
 * Keeps a scene object's place in the hierarchy, its transform, its active state and its
 * components. Only local values are stored; world position, rotation, scale and activity are
 * worked out on demand by walking up the parents. Changes of activity or parent go through
 * propagateActive, which compares the state before and after and runs component hooks only when it
 * flipped. Destruction here only sets marks on the object and the scene.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace bake {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
  return scene_->engine();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  // Read before the flag changes, since propagateActive needs the old state to detect a flip.
  // Under an inactive parent both states are false and no hook runs.
  const bool was = activeInHierarchy();
  active_ = on;
  scene_->noteChange();
  propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
  const bool now = activeInHierarchy();
  if (wasActive == now) return;
  Engine& eng = engine();
  // The object and its children wake together (see Engine::WakeBatch).
  Engine::WakeBatch batch(eng);
  auto apply = [&](auto& self, GameObject& o) -> void {
    // Snapshot: a hook may add components.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
      // An earlier hook in this loop may have marked this component as removed.
      if (c->removed_) continue;
      if (now) {
        if (!c->awoken_) {
          eng.wake(*c);
        } else if (c->enabled_ && !c->enabledCalled_) {
          // Set before the hook runs, so an onEnable that deactivates its own object still gets
          // the matching onDisable.
          c->enabledCalled_ = true;
          eng.guard([&] { c->onEnable(); });
        }
      } else {
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          eng.guard([&] { c->onDisable(); });
        }
        eng.stopRoutines(*c);
      }
    }
    // Indexed, with the size read again each turn, because hooks may add children and invalidate
    // iterators. A child switched off itself is skipped with its subtree: it was inactive before
    // and stays so.
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (o.children_[i]->active_) self(self, *o.children_[i]);
  };
  apply(apply, *this);
}

bool GameObject::isDescendantOf(const GameObject& other) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // Refuses a parent that is this object or lies below it; the resulting cycle would make the
  // walks up the parents endless.
  if (newParent == this || (newParent && newParent->isDescendantOf(*this))) return;
  const bool wasActive = activeInHierarchy();
  // World values depend on the old parent, so they are taken before detaching.
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  scene_->detach(*this);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
  } else {
    scene_->roots_.push_back(this);
  }
  ++scene_->orderVersion_;
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    // Divides out the new parent's scale per axis: world 6 under a parent of 2 gives local 3.
    // Where the parent's scale is 0, the world value is stored undivided.
    const Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  propagateActive(wasActive);
}

Affine2 GameObject::localToWorld() const {
  const Affine2 local = Affine2::fromTRS(localPos_, localRot_, localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->localToWorld().apply(localPos_) : localPos_;
}

void GameObject::setPosition(Vec3 world) {
  localPos_ = parent_ ? parent_->worldToLocal().apply(world) : world;
}

float GameObject::rotation() const {
  float r = 0.0f;
  for (const GameObject* o = this; o; o = o->parent_) r += o->localRot_;
  return r;
}

void GameObject::setRotation(float worldDeg) {
  // World 90 under a parent at 30 stores 60; nothing is wrapped.
  localRot_ = worldDeg - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

Vec2 GameObject::right() const {
  const Vec2 v = localToWorld().applyVector({1.0f, 0.0f});
  const float len = v.length();
  // A zero x scale leaves no direction to normalise, so the world x axis is returned.
  return len > 0 ? Vec2{v.x / len, v.y / len} : Vec2{1.0f, 0.0f};
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, bool wake) {
  c->object_ = this;
  c->eachFrame_ = c->runsEachFrame();
  hearsContacts_ = hearsContacts_ || c->hearsContacts_;
  // Taken before the move, which leaves c null.
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->noteChange();
  engine().notifyComponentAdded(ref);
  if (wake) engine().wake(ref);
  return ref;
}

void GameObject::dontDestroyOnLoad() {
  // persistent() reads only the root's flag, so the object must become a root for its own flag to
  // count.
  if (parent_) setParent(nullptr, true);
  persistent_ = true;
}

bool GameObject::persistent() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

bool GameObject::goingAway() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->destroyed_) return true;
  return false;
}

void GameObject::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  scene_->pendingDestroys_ = true;
  scene_->noteChange();
}

}  // namespace bake
