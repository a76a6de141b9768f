#include <functional>

#include <gtest/gtest.h>

#include "physics_helpers.hpp"

namespace bake::test {
namespace {

TEST(Triggers, EnterStayExitReachBothObjects) {
  World w;
  w.box("bowl", {0.0f, 0.0f, 0.0f}, {1, 1}, true);
  auto& egg = w.box("egg", {3.0f, 0.0f, 0.0f});
  auto& rock = w.box("rock", {3.0f, 0.5f, 0.0f});  // overlaps the egg, neither is a trigger
  w.step();
  EXPECT_EQ(w.take(), Events{});

  egg.setPosition({0.8f, 0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), (Events{"bowl: enter egg", "egg: enter bowl"}));
  w.step(2);
  EXPECT_EQ(w.take(),
            (Events{"bowl: stay egg", "egg: stay bowl", "bowl: stay egg", "egg: stay bowl"}));

  egg.setPosition({3.0f, 0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), (Events{"bowl: exit egg", "egg: exit bowl"}));
  w.step();
  EXPECT_EQ(w.take(), Events{});
  (void)rock;
}

TEST(Triggers, RotationDecidesTheContact) {
  World w;
  auto& spoon = w.box("spoon", {}, {3.0f, 0.2f}, true);
  w.box("cup", {1.0f, 1.0f, 0.0f}, {0.3f, 0.3f});
  w.step();
  EXPECT_EQ(w.take(), Events{});
  spoon.setLocalRotation(45.0f);
  w.step();
  EXPECT_EQ(w.take(), (Events{"spoon: enter cup", "cup: enter spoon"}));
  spoon.setLocalRotation(-45.0f);
  w.step();
  EXPECT_EQ(w.take(), (Events{"spoon: exit cup", "cup: exit spoon"}));
}

// Every way a collider can leave a contact ends it with an exit, sent to the components that are
// still there to hear it.
TEST(Triggers, LeavingWhileTouchingSendsExit) {
  struct Case {
    const char* how;
    std::function<void(GameObject&)> leave;
    Events expected;
  };
  const Case cases[] = {
      {"collider disabled",
       [](GameObject& o) { o.get<BoxCollider>()->setEnabled(false); },
       {"bowl: exit egg", "egg: exit bowl"}},
      {"collider removed",
       [](GameObject& o) { o.get<BoxCollider>()->removeSelf(); },
       {"bowl: exit egg", "egg: exit bowl"}},
      {"object deactivated", [](GameObject& o) { o.setActive(false); }, {"bowl: exit egg"}},
      {"object destroyed", [](GameObject& o) { o.destroy(); }, {"bowl: exit egg"}},
  };
  for (const Case& k : cases) {
    World w;
    w.box("bowl", {}, {1, 1}, true);
    auto& egg = w.box("egg", {0.5f, 0.0f, 0.0f});
    w.step(2);
    w.take();
    k.leave(egg);
    w.step();
    EXPECT_EQ(w.take(), k.expected) << k.how;
    w.step();
    EXPECT_EQ(w.take(), Events{}) << k.how;
  }
}

// A handler that destroys its partner or removes a collider: the contact is worked out before the
// removal takes effect at the end of the frame, and the exit still comes.
class Eater : public Component {
 public:
  std::string_view typeName() const override { return "Eater"; }
  void triggerEnter(BoxCollider& other) override {
    if (other.gameObject().name() == "egg") other.gameObject().destroy();
    if (other.gameObject().name() == "nut") other.removeSelf();
  }
};

TEST(Triggers, PartnerRemovedByAHandlerStillGetsItsExit) {
  struct Case {
    const char* food;
    Events expected;
  };
  const Case cases[] = {
      // The egg is going away as soon as the bowl eats it: it hears nothing more.
      {"egg", {"bowl: enter egg", "bowl: exit egg"}},
      // The nut only loses its collider; its other components hear the parting.
      {"nut", {"bowl: enter nut", "nut: enter bowl", "bowl: exit nut", "nut: exit bowl"}},
  };
  for (const Case& k : cases) {
    World w;
    auto& bowl = w.box("bowl", {}, {1, 1}, true);
    bowl.add<Eater>();
    w.box(k.food, {0.5f, 0.0f, 0.0f});
    w.step();
    EXPECT_EQ(w.take(), k.expected) << k.food;
    w.step(2);
    EXPECT_EQ(w.take(), Events{}) << k.food;
  }
}

// A spatula with a large collider for the finger and a trigger on its blade meets a flip area
// once: one enter when either starts touching, one exit when the last pair parts.
TEST(Triggers, AnObjectWithTwoCollidersMeetsAnotherObjectOnce) {
  World w;
  auto& spoon = w.box("spoon", {3.0f, 0.0f, 0.0f}, {2.0f, 2.0f});  // the finger's collider
  auto& blade = spoon.add<BoxCollider>();
  blade.setSize({0.6f, 0.4f, 0.2f});
  blade.isTrigger = true;
  w.box("box1", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f}, true);
  w.step();
  EXPECT_EQ(w.take(), Events{});

  spoon.setPosition({1.4f, 0.0f, 0.0f});  // only the large collider reaches the area
  w.step();
  EXPECT_EQ(w.take(), (Events{"spoon: enter box1", "box1: enter spoon"}));
  spoon.setPosition({0.2f, 0.0f, 0.0f});  // now both do
  w.step();
  EXPECT_EQ(w.take(), (Events{"spoon: stay box1", "box1: stay spoon"}));

  // Taking one collider away while the other still touches keeps the contact going.
  spoon.get<BoxCollider>()->removeSelf();
  w.step(2);
  EXPECT_EQ(w.take(), (Events{"spoon: stay box1", "box1: stay spoon", "spoon: stay box1",
                              "box1: stay spoon"}));

  spoon.setPosition({3.0f, 0.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.take(), (Events{"spoon: exit box1", "box1: exit spoon"}));
}

// A picture that also hears contacts (a kind of sprite with handlers of its own).
class ListeningSprite : public Sprite {
 public:
  explicit ListeningSprite(std::vector<std::string>* out) : out_(out) {}
  void triggerStay(BoxCollider& other) override {
    out_->push_back(gameObject().name() + ": sprite stay " + other.gameObject().name());
  }

 private:
  std::vector<std::string>* out_;
};

// A log that only inherits its handlers.
class QuietLog : public EventLog {
 public:
  using EventLog::EventLog;
};

// Objects whose components have no trigger handlers are passed over; whatever way a component
// with handlers comes to an object, the object hears its contacts from then on.
TEST(Triggers, ContactsReachEveryComponentWithHandlersHoweverItCame) {
  struct Case {
    const char* how;
    std::function<void(GameObject&, Events*)> add;
    Events heard;  // by the egg, once the component is there
  };
  const Case cases[] = {
      {"added with add",
       [](GameObject& o, Events* out) { o.add<EventLog>(out); },
       {"egg: stay bowl"}},
      {"handlers inherited",
       [](GameObject& o, Events* out) { o.add<QuietLog>(out); },
       {"egg: stay bowl"}},
      {"a sprite with a handler",
       [](GameObject& o, Events* out) { o.add<ListeningSprite>(out); },
       {"egg: sprite stay bowl"}},
      {"made without Component::make",
       [](GameObject& o, Events* out) { o.addComponent(std::make_unique<EventLog>(out)); },
       {"egg: stay bowl"}},
  };
  for (const Case& k : cases) {
    World w;
    w.box("bowl", {}, {1, 1}, true);
    // An egg with a picture and a collider alone: nothing of it hears the bowl.
    auto& egg = w.e.scene().create("egg");
    egg.setPosition({0.5f, 0.0f, 0.0f});
    egg.add<Sprite>();
    egg.add<BoxCollider>().setSize({1.0f, 1.0f, 0.2f});
    w.step(2);
    EXPECT_EQ(w.take(), (Events{"bowl: enter egg", "bowl: stay egg"})) << k.how;
    k.add(egg, &w.events);
    w.step();
    Events expected{"bowl: stay egg"};
    expected.insert(expected.end(), k.heard.begin(), k.heard.end());
    EXPECT_EQ(w.take(), expected) << k.how;
  }
}

TEST(Triggers, SceneUnloadDropsContactsWithoutEvents) {
  World w;
  w.box("bowl", {}, {1, 1}, true);
  w.box("egg", {0.5f, 0.0f, 0.0f});
  w.step();
  w.take();
  w.physics->sceneUnloading(w.e);
  w.e.scene().destroyNonPersistent();
  w.step();
  EXPECT_EQ(w.take(), Events{});
}

}  // namespace
}  // namespace bake::test
