// The contacts of a crowded, moving scene against an exhaustive model: every pair of live
// colliders tested on its turned boxes, one contact per pair of objects, partings first, then
// the contacts that go on in the order they began, then the new ones in scene order. Whatever
// shortcut the physics takes to find the pairs, the events must be these, in this order.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "physics_helpers.hpp"
#include "platform/core/random.hpp"

namespace bake::test {
namespace {

// The colliders live at this moment, in scene order.
std::vector<BoxCollider*> liveInSceneOrder(Engine& e) {
  std::vector<BoxCollider*> out;
  e.scene().forEachActive([&](GameObject& o) {
    for (BoxCollider* c : o.getAll<BoxCollider>())
      if (c->enabled()) out.push_back(c);
  });
  return out;
}

// Contact bookkeeping worked out the long way, for one frame after another. Events reach only
// objects that are active at that moment.
class ExhaustiveModel {
 public:
  Events frame(Engine& e) {
    const auto live = liveInSceneOrder(e);
    std::vector<Key> touching;
    for (std::size_t i = 0; i < live.size(); ++i)
      for (std::size_t j = i + 1; j < live.size(); ++j) {
        const BoxCollider& a = *live[i];
        const BoxCollider& b = *live[j];
        if (!a.isTrigger && !b.isTrigger) continue;
        if (&a.gameObject() == &b.gameObject() || !a.overlaps(b)) continue;
        const Key k{&a.gameObject(), &b.gameObject()};
        if (std::find(touching.begin(), touching.end(), k) == touching.end()) touching.push_back(k);
      }
    Events out;
    auto both = [&](const char* what, const Key& k) {
      if (k.first->live()) out.push_back(k.first->name() + ": " + what + " " + k.second->name());
      if (k.second->live()) out.push_back(k.second->name() + ": " + what + " " + k.first->name());
    };
    std::vector<Key> next;
    for (const Key& k : contacts_) {
      if (std::find(touching.begin(), touching.end(), k) != touching.end()) {
        next.push_back(k);
      } else {
        both("exit", k);
      }
    }
    for (const Key& k : next) both("stay", k);
    for (const Key& k : touching)
      if (std::find(contacts_.begin(), contacts_.end(), k) == contacts_.end()) {
        both("enter", k);
        next.push_back(k);
      }
    contacts_ = next;
    return out;
  }

 private:
  using Key = std::pair<const GameObject*, const GameObject*>;
  std::vector<Key> contacts_;
};

// A crowd of boxes packed into a small space, so that many touch: small and large ones, turned
// and mirrored ones, children of moving parents, objects with two colliders, a box squashed to
// a line.
std::vector<GameObject*> makeCrowd(World& w, Random& r) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 60; ++i) {
    GameObject* parent = (i % 7 == 3 && !objects.empty()) ? objects[i / 2] : nullptr;
    auto& o = w.e.scene().create("o" + std::to_string(i), parent);
    o.setPosition({r.range(-3.0f, 3.0f), r.range(-2.0f, 2.0f), 0.0f});
    o.setLocalRotation(r.range(-90.0f, 90.0f));
    o.setLocalScale({i % 11 == 5 ? -1.0f : 1.0f, i % 13 == 6 ? 0.0f : 1.0f, 1.0f});
    auto& c = o.add<BoxCollider>();
    c.setSize({r.range(0.1f, 1.5f), r.range(0.1f, 1.5f), 0.2f});
    c.isTrigger = r.value() < 0.4f;
    if (i % 9 == 0) {
      auto& second = o.add<BoxCollider>();
      second.setSize({0.3f, 0.3f, 0.2f});
      second.center = {0.8f, 0.0f, 0.0f};
      second.isTrigger = true;
    }
    o.add<EventLog>(&w.events);
    objects.push_back(&o);
  }
  return objects;
}

// Plays the crowd for 120 frames, each checked against the exhaustive model; `change` moves it
// between frames.
template <class F>
void playCrowd(World& w, F change) {
  ExhaustiveModel model;
  int contactsSeen = 0;
  for (int frame = 0; frame < 120; ++frame) {
    w.step();
    const Events expected = model.frame(w.e);
    contactsSeen += static_cast<int>(expected.size());
    ASSERT_EQ(w.take(), expected) << "frame " << frame;
    change(frame);
  }
  EXPECT_GT(contactsSeen, 1000);  // the scene is crowded enough to test something
}

// Every frame some boxes of the crowd move, turn, switch their collider off or on, or go
// inactive.
TEST(BroadPhase, CrowdedMovingSceneGivesTheExhaustiveContactsInOrder) {
  World w;
  Random r(42);
  const std::vector<GameObject*> objects = makeCrowd(w, r);
  playCrowd(w, [&](int) {
    for (GameObject* o : objects) {
      const float roll = r.value();
      if (roll < 0.2f) {
        const Vec3 p = o->localPosition();
        o->setLocalPosition({p.x + r.range(-0.3f, 0.3f), p.y + r.range(-0.3f, 0.3f), p.z});
      } else if (roll < 0.25f) {
        o->rotate(r.range(-30.0f, 30.0f));
      } else if (roll < 0.27f) {
        BoxCollider* c = o->get<BoxCollider>();
        c->setEnabled(!c->enabled());
      } else if (roll < 0.28f) {
        o->setActive(!o->activeSelf());
      }
    }
  });
}

// The same crowd with nothing switched on or off, so that the physics keeps its lists from
// frame to frame: boxes creep, turn, now and then jump across the crowd or far away, and one
// loses its position to a number that is not one and gets it back.
TEST(BroadPhase, CrowdThatOnlyMovesGivesTheExhaustiveContactsInOrder) {
  World w;
  Random r(7);
  const std::vector<GameObject*> objects = makeCrowd(w, r);
  GameObject* lost = objects[17];
  playCrowd(w, [&](int frame) {
    for (GameObject* o : objects) {
      const float roll = r.value();
      const Vec3 p = o->localPosition();
      if (roll < 0.3f) {
        o->setLocalPosition({p.x + r.range(-0.1f, 0.1f), p.y + r.range(-0.1f, 0.1f), p.z});
      } else if (roll < 0.35f) {
        o->rotate(r.range(-30.0f, 30.0f));
      } else if (roll < 0.36f || frame % 40 == 39) {
        // A jump across the crowd, or for a moment out of it.
        const float reach = roll < 0.355f ? 3.0f : 300.0f;
        o->setLocalPosition({r.range(-reach, reach), r.range(-reach, reach), p.z});
      }
    }
    if (frame % 30 == 10) {
      const Vec3 p = lost->localPosition();
      lost->setLocalPosition({std::numeric_limits<float>::quiet_NaN(), p.y, p.z});
    } else if (frame % 30 == 13) {
      lost->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
  });
}

// A wide field of boxes, far wider than a box in both directions, with long bars that reach
// across many boxes' widths: the sweep deals such a field into lanes across it, and a pair must
// be found however the two boxes lie over the lanes (in one, across a border, a bar over many).
TEST(BroadPhase, WideFieldWithLongBarsGivesTheExhaustiveContactsInOrder) {
  World w;
  Random r(11);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 160; ++i) {
    auto& o = w.e.scene().create("f" + std::to_string(i));
    o.setPosition({r.range(-8.0f, 8.0f), r.range(-8.0f, 8.0f), 0.0f});
    o.setLocalRotation(i % 4 == 0 ? r.range(-90.0f, 90.0f) : 0.0f);
    auto& c = o.add<BoxCollider>();
    const bool bar = i % 23 == 0;
    c.setSize({bar ? 9.0f : r.range(0.2f, 1.2f), bar ? 0.3f : r.range(0.2f, 1.2f), 0.2f});
    c.isTrigger = r.value() < 0.5f;
    o.add<EventLog>(&w.events);
    objects.push_back(&o);
  }
  playCrowd(w, [&](int) {
    for (GameObject* o : objects) {
      const Vec3 p = o->localPosition();
      if (r.value() < 0.3f)
        o->setLocalPosition({p.x + r.range(-0.2f, 0.2f), p.y + r.range(-0.2f, 0.2f), p.z});
      if (r.value() < 0.05f) o->rotate(r.range(-40.0f, 40.0f));
    }
  });
}

// New contacts come in scene order, which the physics must follow as the hierarchy changes:
// reparenting, and colliders on objects that become active.
TEST(BroadPhase, NewContactsFollowTheHierarchyAsItChanges) {
  World w;
  auto& area = w.box("area", {}, {3, 3}, true);
  auto& apple = w.box("apple", {0.5f, 0.0f, 0.0f});
  w.box("pear", {-0.5f, 0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), (Events{"area: enter apple", "apple: enter area", "area: enter pear",
                              "pear: enter area"}));

  // Under a root made after the pear, the apple comes after it. Contacts that go on keep their
  // order; new ones take the new scene order.
  apple.setParent(&w.e.scene().create("tray"));
  w.step();
  EXPECT_EQ(w.take(),
            (Events{"area: stay apple", "apple: stay area", "area: stay pear", "pear: stay area"}));
  area.get<BoxCollider>()->setEnabled(false);
  w.step();
  w.take();
  area.get<BoxCollider>()->setEnabled(true);
  w.step();
  EXPECT_EQ(w.take(), (Events{"area: enter pear", "pear: enter area", "area: enter apple",
                              "apple: enter area"}));

  // A collider added to an inactive object takes part once the object is active.
  auto& lid = w.e.scene().create("lid");
  lid.setActive(false);
  lid.add<BoxCollider>().setSize({0.5f, 0.5f, 0.2f});
  lid.add<EventLog>(&w.events);
  w.step();
  EXPECT_EQ(w.take().size(), 4u);  // the two stays
  lid.setActive(true);
  w.step();
  EXPECT_EQ(w.take(), (Events{"area: stay pear", "pear: stay area", "area: stay apple",
                              "apple: stay area", "area: enter lid", "lid: enter area"}));
}

TEST(BroadPhase, CollidersMadeBeforeThePhysicsSystemAreSeen) {
  Engine e;
  Events events;
  for (const char* name : {"bowl", "egg"}) {
    auto& o = e.scene().create(name);
    auto& c = o.add<BoxCollider>();
    c.isTrigger = std::string(name) == "bowl";
    o.add<EventLog>(&events);
  }
  e.addSystem(std::make_unique<Physics>());
  e.step(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(events, (Events{"bowl: enter egg", "egg: enter bowl"}));
}

// A box whose position is not a number, or infinitely far, must not upset the contacts of the
// others, and meets them as the exhaustive test says.
TEST(BroadPhase, BoxesWithBoundsThatAreNotNumbersLeaveTheOthersAlone) {
  for (float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    World w;
    w.box("bowl", {}, {1, 1}, true);
    w.box("egg", {0.5f, 0.0f, 0.0f});
    w.box("lost", {bad, 0.0f, 0.0f}, {1, 1}, true);
    w.box("spoon", {0.0f, 0.4f, 0.0f});
    ExhaustiveModel model;
    for (int frame = 0; frame < 2; ++frame) {
      w.step();
      const Events events = w.take();
      EXPECT_EQ(events, model.frame(w.e)) << bad;
      EXPECT_NE(std::find(events.begin(), events.end(),
                          "bowl: " + std::string(frame ? "stay" : "enter") + " egg"),
                events.end())
          << bad;
    }
  }
}

}  // namespace
}  // namespace bake::test
