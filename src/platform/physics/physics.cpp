#include "platform/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

namespace {
// The colliders of a scene walked from scratch: for an engine without the Physics system.
std::vector<BoxCollider*> walkColliders(Engine& engine) {
  std::vector<BoxCollider*> out;
  engine.scene().forEachActive([&](GameObject& o) {
    for (const auto& comp : o.components()) {
      if (comp->removed() || !comp->enabled()) continue;
      if (auto* c = dynamic_cast<BoxCollider*>(comp.get())) out.push_back(c);
    }
  });
  return out;
}

bool finite(const Vec2& lo, const Vec2& hi) {
  return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
}

}  // namespace

std::vector<RayHit> raycastColliders(Engine& engine, const Ray& ray, float maxDistance) {
  std::vector<RayHit> hits;
  int order = 0;
  auto test = [&](BoxCollider* c) {
    if (auto d = c->raycast(ray, maxDistance)) hits.push_back({c, *d, order});
    ++order;
  };
  if (auto* physics = engine.findSystem<Physics>()) {
    for (BoxCollider* c : physics->liveColliders(engine)) test(c);
  } else {
    for (BoxCollider* c : walkColliders(engine)) test(c);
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

// ---- the colliders the system knows ----

void Physics::installed(Engine& engine) {
  // Colliders made before the system was added.
  engine.scene().forEach([&](GameObject& o) {
    for (const auto& comp : o.components())
      if (!comp->removed()) componentAdded(*comp);
  });
}

void Physics::componentAdded(Component& c) {
  if (auto* collider = dynamic_cast<BoxCollider*>(&c)) track(*collider);
}

void Physics::track(BoxCollider& c) {
  colliders_.push_back({&c, added_++});
  unsorted_ = true;
  liveAt_ = 0;
}

void Physics::sortColliders(const Scene& scene) {
  if (!unsorted_ && sortedAt_ == scene.orderVersion()) return;
  // An object's colliders are side by side, in the order they were added, as they stand in its
  // list of components.
  std::sort(colliders_.begin(), colliders_.end(), [&](const Entry& a, const Entry& b) {
    const std::size_t oa = scene.orderOf(a.collider->gameObject());
    const std::size_t ob = scene.orderOf(b.collider->gameObject());
    return oa != ob ? oa < ob : a.added < b.added;
  });
  unsorted_ = false;
  sortedAt_ = scene.orderVersion();
}

const std::vector<BoxCollider*>& Physics::liveColliders(Engine& engine) {
  const Scene& scene = engine.scene();
  sortColliders(scene);
  // Whether a collider is live changes only with the scene (a collider enabled, removed or
  // added, an object (de)activated, destroyed or moved in the hierarchy).
  if (liveAt_ == scene.changes()) return live_;
  ++liveVersion_;
  live_.clear();
  for (const Entry& e : colliders_) {
    const BoxCollider& c = *e.collider;
    if (!c.removed() && c.enabled() && c.gameObject().live()) live_.push_back(e.collider);
  }
  liveAt_ = scene.changes();
  return live_;
}

// ---- trigger contacts ----

bool Physics::deliver(Engine& engine, Kind kind, BoxCollider& self, BoxCollider& other) {
  const std::uint64_t unloads = unloads_;
  // The components the object has now; any a handler adds come after them and hear the next
  // event. Nothing leaves the list before the end of the frame, except in a scene unload, which
  // ends the delivery.
  const GameObject& object = self.gameObject();
  // Only pictures, colliders and the like: nothing would hear it, and their memory is left alone.
  if (!object.hearsContacts()) return true;
  const auto& components = object.components();
  const std::size_t count = components.size();
  // Whether the object is live, asked again only when a handler has changed the scene.
  const Scene& scene = engine.scene();
  std::uint64_t askedAt = 0;
  bool live = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i].get();
    if (!c->enabled() || c->removed()) continue;
    if (askedAt != scene.changes()) {
      askedAt = scene.changes();
      live = object.live();
    }
    if (!live) continue;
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

void Physics::candidatePairs(const std::vector<BoxCollider*>& live,
                             const std::vector<Bounds>& bounds) {
  pairs_.clear();
  auto wanted = [&](std::uint32_t i, std::uint32_t j) {
    return (bounds[i].trigger || bounds[j].trigger) && bounds[i].object != bounds[j].object;
  };
  auto wantedBoxes = [](const SweepBox& p, const SweepBox& q) {
    return (p.trigger || q.trigger) && p.object != q.object;
  };
  auto overlapY = [&](std::uint32_t i, std::uint32_t j) {
    return !(bounds[i].hi.y < bounds[j].lo.y || bounds[j].hi.y < bounds[i].lo.y);
  };
  auto add = [&](std::uint32_t i, std::uint32_t j) {
    pairs_.emplace_back(std::min(i, j), std::max(i, j));
  };
  // Sort and sweep: boxes in the order of their low edges on the axis along which they are
  // spread the most; each meets only those whose low edge is not past its high one.
  std::vector<std::uint32_t> odd;  // bounds that are not finite numbers: tested against all
  double sum[2] = {0.0, 0.0}, squares[2] = {0.0, 0.0};
  std::size_t count = 0;
  for (std::uint32_t i = 0; i < live.size(); ++i) {
    if (!finite(bounds[i].lo, bounds[i].hi)) {
      odd.push_back(i);
      continue;
    }
    const double cx = 0.5 * (double{bounds[i].lo.x} + bounds[i].hi.x);
    const double cy = 0.5 * (double{bounds[i].lo.y} + bounds[i].hi.y);
    sum[0] += cx;
    sum[1] += cy;
    squares[0] += cx * cx;
    squares[1] += cy * cy;
    ++count;
  }
  const double n = count > 0 ? static_cast<double>(count) : 1.0;
  const bool alongY =
      squares[1] - sum[1] * sum[1] / n > squares[0] - sum[0] * sum[0] / n;  // n times variance
  auto along = [alongY](Vec2 v) { return alongY ? v.y : v.x; };
  auto across = [alongY](Vec2 v) { return alongY ? v.x : v.y; };
  // Last frame's order first, when the live list is the one it had: most boxes keep their places
  // from one frame to the next, so the list is nearly sorted and an insertion sort puts it right
  // in a pass or two. A changed list is sorted outright.
  const bool sameList = sweptAlongY_ == alongY && sweptList_ == liveVersion_;
  sweep_.clear();
  auto push = [&](std::uint32_t i) {
    const Bounds& b = bounds[i];
    if (finite(b.lo, b.hi))
      sweep_.push_back(
          {along(b.lo), along(b.hi), across(b.lo), across(b.hi), i, b.object, b.trigger});
  };
  if (sameList) {
    for (const std::uint32_t i : sweepOrder_) push(i);
    // Boxes whose bounds were not finite numbers last frame.
    for (const std::uint32_t i : oddBefore_) push(i);
  } else {
    for (std::uint32_t i = 0; i < live.size(); ++i) push(i);
  }
  auto before = [](const SweepBox& a, const SweepBox& b) {
    return a.lo != b.lo ? a.lo < b.lo : a.index < b.index;
  };
  bool sorted = sameList;
  if (sorted) {
    // Gives up on a list far out of order (a scene that jumped about) and sorts it outright.
    std::size_t budget = 8 * sweep_.size() + 64;
    for (std::size_t k = 1; k < sweep_.size() && sorted; ++k) {
      const SweepBox box = sweep_[k];
      std::size_t m = k;
      for (; m > 0 && before(box, sweep_[m - 1]); --m) {
        sweep_[m] = sweep_[m - 1];
        if (--budget == 0) sorted = false;
      }
      sweep_[m] = box;
    }
  }
  if (!sorted) std::sort(sweep_.begin(), sweep_.end(), before);
  sweptAlongY_ = alongY;
  sweptList_ = liveVersion_;
  sweepOrder_.clear();
  for (const SweepBox& box : sweep_) sweepOrder_.push_back(box.index);
  oddBefore_ = odd;
  // Each box meets those after it whose low edge is not past its high one. Swept along a world
  // that is wide across, a box would meet every box of its row: so the boxes are dealt, in sweep
  // order, into lanes across the sweep about two boxes wide, and each lane is swept alone. A pair
  // is taken in the lane where their overlap across begins, which both boxes reach, so it is
  // found once, and the pairs are those of one sweep over all the boxes.
  const Lanes lanes = dealIntoLanes();
  for (std::uint32_t l = 0; l < lanes.count; ++l) {
    const SweepBox* run = (lanes.count == 1 ? sweep_.data() : laneBoxes_.data()) + laneStart_[l];
    const std::size_t size = laneStart_[l + 1] - laneStart_[l];
    for (std::size_t a = 0; a < size; ++a) {
      const SweepBox& p = run[a];
      for (std::size_t b = a + 1; b < size && run[b].lo <= p.hi; ++b) {
        const SweepBox& q = run[b];
        if (p.acrossHi < q.acrossLo || q.acrossHi < p.acrossLo) continue;
        if (lanes.count > 1 && lanes.of(std::max(p.acrossLo, q.acrossLo)) != l) continue;
        if (wantedBoxes(p, q)) add(p.index, q.index);
      }
    }
  }
  for (std::size_t k = 0; k < odd.size(); ++k) {
    const std::uint32_t i = odd[k];
    for (std::uint32_t j = 0; j < live.size(); ++j) {
      if (j == i || (std::find(odd.begin(), odd.begin() + k, j) != odd.begin() + k)) continue;
      const bool apart =
          bounds[i].hi.x < bounds[j].lo.x || bounds[j].hi.x < bounds[i].lo.x || !overlapY(i, j);
      if (!apart && wanted(i, j)) add(i, j);
    }
  }
  // The pairs in the order a walk over every pair in scene order meets them: dealt out by their
  // first box (counted, as the lanes are: a sort of the whole list would grow faster than the
  // scene), then the few pairs of each box put in order.
  pairStart_.assign(live.size() + 1, 0);
  for (const auto& pair : pairs_) ++pairStart_[pair.first + 1];
  for (std::size_t i = 0; i < live.size(); ++i) pairStart_[i + 1] += pairStart_[i];
  dealtPairs_.resize(pairs_.size());
  for (const auto& pair : pairs_) dealtPairs_[pairStart_[pair.first]++] = pair;
  pairs_.swap(dealtPairs_);
  // Each box's pairs now end where the next box's begin.
  for (std::size_t i = 0, from = 0; i < live.size(); from = pairStart_[i++])
    std::sort(pairs_.begin() + static_cast<std::ptrdiff_t>(from),
              pairs_.begin() + static_cast<std::ptrdiff_t>(pairStart_[i]));
}

std::uint32_t Physics::Lanes::of(float across) const {
  const float f = (across - origin) * scale;
  if (!(f > 0.0f)) return 0;
  if (!(f < static_cast<float>(count))) return count - 1;
  return static_cast<std::uint32_t>(f);
}

Physics::Lanes Physics::dealIntoLanes() {
  // Lanes pay for themselves only with enough boxes; one lane is the plain sweep.
  constexpr std::size_t kFewest = 32;
  constexpr double kBoxesWide = 2.0;
  constexpr std::uint32_t kMost = 64;
  Lanes lanes;
  if (sweep_.size() >= kFewest) {
    float lo = sweep_.front().acrossLo, hi = sweep_.front().acrossHi;
    double extents = 0.0;
    for (const SweepBox& box : sweep_) {
      lo = std::min(lo, box.acrossLo);
      hi = std::max(hi, box.acrossHi);
      extents += double{box.acrossHi} - box.acrossLo;
    }
    const double span = double{hi} - lo;
    const double width = kBoxesWide * extents / static_cast<double>(sweep_.size());
    if (width > 0.0 && span > width) {
      lanes.count = static_cast<std::uint32_t>(std::min(span / width + 1.0, double{kMost}));
      lanes.origin = lo;
      lanes.scale = static_cast<float>(lanes.count / span);
    }
  }
  if (lanes.count == 1) {
    laneStart_.assign({0, static_cast<std::uint32_t>(sweep_.size())});
    return lanes;
  }
  // A count of the boxes in each lane, then the boxes dealt out in sweep order, so that every
  // lane is sorted along the sweep as the whole list is.
  laneStart_.assign(lanes.count + 1, 0);
  laneSpans_.clear();
  for (const SweepBox& box : sweep_) {
    const LaneSpan span{lanes.of(box.acrossLo), lanes.of(box.acrossHi)};
    laneSpans_.push_back(span);
    for (std::uint32_t l = span.first; l <= span.last; ++l) ++laneStart_[l + 1];
  }
  for (std::uint32_t l = 0; l < lanes.count; ++l) laneStart_[l + 1] += laneStart_[l];
  laneFill_.assign(laneStart_.begin(), laneStart_.end() - 1);
  laneBoxes_.resize(laneStart_.back());
  for (std::size_t k = 0; k < sweep_.size(); ++k)
    for (std::uint32_t l = laneSpans_[k].first; l <= laneSpans_[k].last; ++l)
      laneBoxes_[laneFill_[l]++] = sweep_[k];
  return lanes;
}

void Physics::physicsPhase(Engine& engine) {
  // A copy: a handler's ray test refills the live list.
  frameColliders_ = liveColliders(engine);
  const std::vector<BoxCollider*>& colliders = frameColliders_;
  // Each box's corners and bounds once per frame; most pairs part on their bounds alone.
  bounds_.clear();
  corners_.clear();
  const GameObject* previous = nullptr;
  std::uint32_t object = 0;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    // Ahead of time, the colliders and their objects (see Engine::startAndUpdate).
    if (i + 8 < colliders.size()) prefetch(colliders[i + 8]);
    if (i + 4 < colliders.size()) prefetch(&colliders[i + 4]->gameObject());
    const BoxCollider* c = colliders[i];
    // An object's colliders stand together in the live list.
    if (&c->gameObject() != previous) object = static_cast<std::uint32_t>(i);
    previous = &c->gameObject();
    const std::array<Vec2, 4>& corners = corners_.emplace_back(c->worldCorners());
    Bounds s{corners[0], corners[0], object, c->isTrigger};
    for (const Vec2& p : corners) {
      s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y)};
      s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y)};
    }
    bounds_.push_back(s);
  }
  candidatePairs(colliders, bounds_);

  // One contact per pair of objects: an object with two colliders (a large one for the finger
  // and a trigger on its blade, say) meets another object once, through the first of its
  // touching collider pairs. An object's colliders stand together in scene order, so the first
  // collider of every pair of two objects is on the same one of them.
  touching_.clear();
  touchingAt_.reset(pairs_.size());
  for (const auto& [i, j] : pairs_) {
    BoxCollider* a = colliders[i];
    BoxCollider* b = colliders[j];
    const ObjectPair key{&a->gameObject(), &b->gameObject()};
    if (touchingAt_.contains(key)) continue;
    if (!quadsOverlap(corners_[i], corners_[j])) continue;
    touchingAt_.insert(key, static_cast<std::uint32_t>(touching_.size()));
    touching_.push_back({a, b});
  }

  // Contacts that go on keep their place (with the collider pair that touches now); new ones
  // follow in scene order.
  previous_.swap(contacts_);
  contacts_.clear();
  ended_.clear();
  goesOn_.assign(touching_.size(), false);
  for (const Contact& c : previous_) {
    if (const std::uint32_t* now = touchingAt_.find(c.objects())) {
      contacts_.push_back(touching_[*now]);
      goesOn_[*now] = true;
    } else {
      ended_.push_back(c);
    }
  }
  const std::size_t staying = contacts_.size();
  for (std::size_t k = 0; k < touching_.size(); ++k)
    if (!goesOn_[k]) contacts_.push_back(touching_[k]);

  // Partings first, so an object moving from one area into the next leaves before it enters.
  // Handlers may change the lists (a scene load clears them), so the events go out from copies.
  exiting_ = ended_;
  for (const Contact& c : exiting_)
    if (!deliverPair(engine, Kind::Exit, c)) return;
  current_ = contacts_;
  for (std::size_t i = 0; i < current_.size(); ++i)
    if (!deliverPair(engine, i < staying ? Kind::Stay : Kind::Enter, current_[i])) return;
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
  // Erasing keeps the others in order.
  std::erase_if(colliders_, [&](const Entry& e) { return e.collider == collider; });
  liveAt_ = 0;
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
