#include "platform/physics/physics.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

namespace {
std::vector<BoxCollider*> liveColliders(Engine& engine) {
  std::vector<BoxCollider*> out;
  engine.scene().forEachActive([&](GameObject& o) {
    for (const auto& comp : o.components()) {
      if (comp->removed() || !comp->enabled()) continue;
      if (auto* c = dynamic_cast<BoxCollider*>(comp.get())) out.push_back(c);
    }
  });
  return out;
}
}  // namespace

std::vector<RayHit> raycastColliders(Engine& engine, const Ray& ray, float maxDistance) {
  std::vector<RayHit> hits;
  int order = 0;
  for (BoxCollider* c : liveColliders(engine)) {
    if (auto d = c->raycast(ray, maxDistance)) hits.push_back({c, *d, order});
    ++order;
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<RayHit> Physics::raycast(Engine& engine, const Ray& ray, float maxDistance) const {
  auto hits = raycastColliders(engine, ray, maxDistance);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RayHit> Physics::raycastAll(Engine& engine, const Ray& ray, float maxDistance) const {
  return raycastColliders(engine, ray, maxDistance);
}

bool Physics::deliver(Engine& engine, Kind kind, BoxCollider& self, BoxCollider& other) {
  const std::uint64_t unloads = unloads_;
  std::vector<Component*> targets;
  for (const auto& c : self.gameObject().components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (!c->isActiveAndEnabled()) continue;
    engine.guard([&] {
      switch (kind) {
        case Kind::Enter:
          c->triggerEnter(other);
          break;
        case Kind::Stay:
          c->triggerStay(other);
          break;
        case Kind::Exit:
          c->triggerExit(other);
          break;
      }
    });
    if (unloads != unloads_) return false;
  }
  return true;
}

bool Physics::deliverPair(Engine& engine, Kind kind, const Contact& c) {
  return deliver(engine, kind, *c.first, *c.second) && deliver(engine, kind, *c.second, *c.first);
}

void Physics::physicsPhase(Engine& engine) {
  const auto colliders = liveColliders(engine);
  // Each box's corners and bounds once per frame; most pairs part on their bounds alone.
  struct Shape {
    std::array<Vec2, 4> corners;
    Vec2 lo, hi;
  };
  std::vector<Shape> shapes;
  shapes.reserve(colliders.size());
  for (BoxCollider* c : colliders) {
    Shape s{c->worldCorners(), {}, {}};
    s.lo = s.hi = s.corners[0];
    for (const Vec2& p : s.corners) {
      s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y)};
      s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y)};
    }
    shapes.push_back(s);
  }
  // One contact per pair of objects: an object with two colliders (a large one for the finger
  // and a trigger on its blade, say) meets another object once, through the first of its
  // touching collider pairs.
  std::vector<Contact> touching;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      BoxCollider* a = colliders[i];
      BoxCollider* b = colliders[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->gameObject() == &b->gameObject()) continue;
      const Shape& sa = shapes[i];
      const Shape& sb = shapes[j];
      if (sa.hi.x < sb.lo.x || sb.hi.x < sa.lo.x || sa.hi.y < sb.lo.y || sb.hi.y < sa.lo.y)
        continue;
      if (!quadsOverlap(sa.corners, sb.corners)) continue;
      const Contact c{a, b};
      if (std::none_of(touching.begin(), touching.end(),
                       [&](const Contact& k) { return k.sameObjects(c); }))
        touching.push_back(c);
    }
  }
  auto findObjects = [](std::vector<Contact>& in, const Contact& c) {
    return std::find_if(in.begin(), in.end(), [&](const Contact& k) { return k.sameObjects(c); });
  };

  std::vector<Contact> previous = std::move(contacts_);
  // Contacts that go on keep their place (with the collider pair that touches now); new ones
  // follow in scene order.
  contacts_.clear();
  std::vector<Contact> ended;
  for (const Contact& c : previous) {
    auto now = findObjects(touching, c);
    if (now != touching.end()) {
      contacts_.push_back(*now);
    } else {
      ended.push_back(c);
    }
  }
  std::vector<Contact> began;
  for (const Contact& c : touching)
    if (findObjects(previous, c) == previous.end()) began.push_back(c);
  const std::size_t staying = contacts_.size();
  contacts_.insert(contacts_.end(), began.begin(), began.end());

  // Partings first, so an object moving from one area into the next leaves before it enters.
  for (const Contact& c : ended)
    if (!deliverPair(engine, Kind::Exit, c)) return;
  const std::vector<Contact> current = contacts_;
  for (std::size_t i = 0; i < current.size(); ++i)
    if (!deliverPair(engine, i < staying ? Kind::Stay : Kind::Enter, current[i])) return;
}

std::optional<Physics::Contact> Physics::otherTouchingPair(const Contact& k,
                                                           const BoxCollider& gone) {
  auto live = [&](const GameObject& o) {
    std::vector<BoxCollider*> out;
    for (BoxCollider* b : o.getAll<BoxCollider>())
      if (b != &gone && b->enabled()) out.push_back(b);
    return out;
  };
  for (BoxCollider* a : live(k.first->gameObject()))
    for (BoxCollider* b : live(k.second->gameObject()))
      if ((a->isTrigger || b->isTrigger) && a->overlaps(*b)) return Contact{a, b};
  return std::nullopt;
}

void Physics::componentRemoved(Component& c) {
  auto* collider = dynamic_cast<BoxCollider*>(&c);
  if (!collider) return;
  // Removed after this frame's contacts were worked out: the partner still hears the parting,
  // unless another collider pair of the same two objects still touches and carries the contact.
  std::vector<Contact> ended;
  std::erase_if(contacts_, [&](Contact& k) {
    if (k.first != collider && k.second != collider) return false;
    if (auto other = otherTouchingPair(k, *collider)) {
      k = *other;
      return false;
    }
    ended.push_back(k);
    return true;
  });
  for (const Contact& k : ended)
    if (!deliverPair(c.gameObject().engine(), Kind::Exit, k)) return;
}

void Physics::sceneUnloading(Engine& /*engine*/) {
  ++unloads_;
  // The scene's objects go without partings; contacts between kept objects go on.
  std::erase_if(contacts_, [](const Contact& k) {
    return !k.first->gameObject().persistent() || !k.second->gameObject().persistent();
  });
}

// ---- pointer delivery ----

namespace {
constexpr float kTieDistance = 1e-4f;

// The sorting order the object is drawn with: its own sprite's, else the highest of the sprites
// below it (a button whose picture is a child), else 0.
int drawOrder(const GameObject& o) {
  if (const auto* s = o.get<Sprite>()) return s->sortingOrder;
  bool found = false;
  int best = 0;
  auto visit = [&](auto& self, const GameObject& g) -> void {
    for (const GameObject* ch : g.children()) {
      if (!ch->activeSelf()) continue;
      for (const Sprite* s : ch->getAll<Sprite>()) {
        best = found ? std::max(best, s->sortingOrder) : s->sortingOrder;
        found = true;
      }
      self(self, *ch);
    }
  };
  visit(visit, o);
  return best;
}

GameObject* pick(Engine& engine, Vec2 screen) {
  Camera* camera = Camera::main(engine);
  if (!camera) return nullptr;
  const auto hits = raycastColliders(engine, camera->screenRay(screen));
  if (hits.empty()) return nullptr;
  const RayHit* best = &hits.front();
  int bestDraw = drawOrder(best->collider->gameObject());
  for (const RayHit& h : hits) {
    if (h.distance > hits.front().distance + kTieDistance) break;
    const int draw = drawOrder(h.collider->gameObject());
    if (draw > bestDraw || (draw == bestDraw && h.order > best->order)) {
      best = &h;
      bestDraw = draw;
    }
  }
  return &best->collider->gameObject();
}
}  // namespace

void PointerSystem::sendToPressed(Engine& engine, void (Component::*handler)()) {
  GameObject* target = pressed_;
  std::vector<Component*> comps;
  for (const auto& c : target->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    // A handler may destroy the object; objectDestroyed then clears pressed_.
    if (pressed_ != target) return;
    if (c->isActiveAndEnabled()) engine.guard([&] { (c->*handler)(); });
  }
}

void PointerSystem::inputPhase(Engine& engine) {
  Input& in = engine.input();
  if (pressed_ && pressed_->goingAway()) pressed_ = nullptr;
  // A release of an earlier press (a new press may follow in the same frame).
  if (in.pointerWentUp() && pressed_ && !in.pointerWentDown()) {
    sendToPressed(engine, &Component::pointerUp);
    pressed_ = nullptr;
    return;
  }
  if (in.pointerWentDown()) {
    // An earlier press still open ends before the new one begins.
    if (pressed_) sendToPressed(engine, &Component::pointerUp);
    pressed_ = pick(engine, in.pointerPosition());
    if (!pressed_) return;
    sendToPressed(engine, &Component::pointerDown);
    // Pressed and released between two frames: the release follows at once.
    if (pressed_ && !in.pointerHeld()) {
      sendToPressed(engine, &Component::pointerUp);
      pressed_ = nullptr;
    }
    return;
  }
  if (pressed_ && in.pointerHeld()) sendToPressed(engine, &Component::pointerDrag);
}

void PointerSystem::objectDestroyed(GameObject& o) {
  if (pressed_ == &o) pressed_ = nullptr;
}

}  // namespace bake
