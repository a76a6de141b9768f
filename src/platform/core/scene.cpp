/*
 * Owns the game objects and takes them apart in two stages: objects and components are first
 * marked, then flushDestroyed runs their closing hooks and frees them. objects_ holds ownership,
 * while roots_ and the child lists hold plain pointers that give scene order, so create and detach
 * keep the two sides in step. Both also bump orderVersion_, which makes orderOf renumber, and
 * changes_, which tells the engine that its component list may be stale.
 */
#include "platform/core/scene.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace bake {

Scene::~Scene() = default;

GameObject& Scene::create(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  ++orderVersion_;
  ++changes_;
  return o;
}

GameObject* Scene::find(std::string_view name) const {
  return findFirst([&](const GameObject& o) { return o.name() == name && o.live(); });
}

GameObject* Scene::findAny(std::string_view name) const {
  return findFirst([&](const GameObject& o) { return o.name() == name && !o.goingAway(); });
}

GameObject& Scene::require(std::string_view name) const {
  if (auto* o = find(name)) return *o;
  throw MissingObject("no active object named \"" + std::string(name) + "\"");
}

bool Scene::contains(const GameObject* object) const {
  return object &&
         std::any_of(objects_.begin(), objects_.end(),
                     [&](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
}

std::vector<GameObject*> Scene::ordered() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  forEach([&](GameObject& o) { out.push_back(&o); });
  return out;
}

void Scene::detach(GameObject& o) {
  if (o.parent_) {
    std::erase(o.parent_->children_, &o);
  } else {
    std::erase(roots_, &o);
  }
  o.parent_ = nullptr;
  ++orderVersion_;
  ++changes_;
}

std::size_t Scene::orderOf(const GameObject& o) const {
  // Numbers are given out lazily: the first call after a change walks the whole scene, later ones
  // just read. Root A with child B, then root C, get 0, 1 and 2.
  if (orderedAt_ != orderVersion_) {
    std::size_t next = 0;
    forEach([&](GameObject& g) { g.order_ = next++; });
    orderedAt_ = orderVersion_;
  }
  return o.order_;
}

void Scene::destroyNow(GameObject& o) {
  while (!o.children_.empty()) destroyNow(*o.children_.back());
  Engine& eng = engine();
  // Goes by index and reads the size afresh, because a hook may add components and move the
  // vector's storage.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      eng.guard([&] { c->onDisable(); });
    }
    if (c->awoken_ && !c->removed_) eng.guard([&] { c->onDestroy(); });
    c->removed_ = true;
    eng.notifyComponentRemoved(*c);
  }
  eng.notifyObjectDestroyed(o);
  detach(o);
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &o; });
  // This frees o, so it comes after the hooks, the notices and detach, which all still use it.
  if (it != objects_.end()) objects_.erase(it);
  ++changes_;
}

void Scene::flushDestroyed() {
  Engine& eng = engine();
  // Hooks may remove or destroy more, so go round until nothing is pending.
  for (int round = 0; pendingDestroys_ && round < 64; ++round) {
    pendingDestroys_ = false;
    for (GameObject* o : ordered()) {
      auto& comps = o->components_;
      for (std::size_t i = 0; i < comps.size();) {
        Component* c = comps[i].get();
        // Components of a destroyed object are left to destroyNow, which runs their hooks before
        // freeing the object.
        if (!c->removed_ || o->destroyed_) {
          ++i;
          continue;
        }
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          eng.guard([&] { c->onDisable(); });
        }
        if (c->awoken_) eng.guard([&] { c->onDestroy(); });
        eng.notifyComponentRemoved(*c);
        // The hooks may have added components; find c again before erasing it.
        auto it = std::find_if(comps.begin(), comps.end(),
                               [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
        ++changes_;
      }
    }
    std::vector<GameObject*> doomed;
    // Only the top of each doomed subtree is listed: destroyNow takes the children with it, and a
    // child listed as well would be a dangling pointer by its turn.
    for (GameObject* o : ordered())
      if (o->destroyed_ && !(o->parent_ && o->parent_->goingAway())) doomed.push_back(o);
    for (GameObject* o : doomed) destroyNow(*o);
  }
}

void Scene::destroyNonPersistent() {
  // Marking the roots is enough, since destroyNow works down through the children; a child's own
  // persistent_ flag is not looked at.
  for (GameObject* r : roots_)
    if (!r->persistent_) r->destroyed_ = true;
  ++changes_;
  pendingDestroys_ = true;
  flushDestroyed();
}

}  // namespace bake
