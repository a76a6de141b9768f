#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "probe_component.hpp"

namespace bake::test {
namespace {

// Kinds of component for the update list below: one with a start and no update of its own, one
// that gets its update from a class between it and Component, and one whose update is private.
class StartsOnly : public Component {
 public:
  explicit StartsOnly(std::vector<std::string>* log) : log_(log) {}
  std::string_view typeName() const override { return "StartsOnly"; }
  void start() override { log_->push_back("starts-only:start"); }

 private:
  std::vector<std::string>* log_;
};

class InheritsUpdate : public Recorder {
 public:
  using Recorder::Recorder;
};

class PrivateUpdate : public Component {
 public:
  explicit PrivateUpdate(std::vector<std::string>* log) : log_(log) {}
  std::string_view typeName() const override { return "PrivateUpdate"; }

 private:
  void update() override { log_->push_back("private:update"); }
  std::vector<std::string>* log_;
};

// The frame calls update only on components whose class has one of its own; every other hook
// still runs, and the updates keep scene order, however the components were made.
TEST(Lifecycle, EveryComponentWithAnUpdateIsUpdatedInSceneOrder) {
  Engine e;
  std::vector<std::string> log;
  auto& a = e.scene().create("a");
  a.add<StartsOnly>(&log);
  a.add<InheritsUpdate>(&log, "inherits").onUpdate = [&] { log.push_back("inherits:update"); };
  auto& b = e.scene().create("b");
  b.add<PrivateUpdate>(&log);
  b.add<StartsOnly>(&log);
  // Made without Component::make: updated as before.
  auto& plain = static_cast<Recorder&>(b.addComponent(std::make_unique<Recorder>(&log, "plain")));
  plain.onUpdate = [&] { log.push_back("plain:update"); };
  log.clear();
  frames(e, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"starts-only:start", "inherits:start",
                                           "starts-only:start", "plain:start", "inherits:update",
                                           "private:update", "plain:update",  // first frame
                                           "inherits:update", "private:update", "plain:update"}));
}

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& r = o.add<Recorder>(&log);
  // Both hooks have run by the time add() returns, before any frame; start waits for the first
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
  EXPECT_FALSE(r.started());
  frames(e, 1);
  EXPECT_EQ(log.back(), "start");
  EXPECT_EQ(r.updates, 1);  // start and the first update share a frame

  r.setEnabled(false);
  frames(e, 2);
  EXPECT_EQ(r.updates, 1);
  r.setEnabled(true);
  // The component's own flag stays on here, yet switching its object off and on gives disable and
  // enable again. Neither awake nor start runs a second time.
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "disable", "enable",
                                           "disable", "enable"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesWhenActivated) {
  Engine e;
  std::vector<std::string> log;
  auto& parent = e.scene().create("parent");
  auto& child = e.scene().create("child", &parent);
  // The child's own flag stays on, but an inactive parent makes it inactive in the hierarchy, so
  // add() below runs no hook at all, awake included.
  parent.setActive(false);
  child.add<Recorder>(&log);
  EXPECT_TRUE(log.empty());
  frames(e, 1);
  EXPECT_TRUE(log.empty());
  // The put-off awake and enable run inside this call; no frame is needed.
  parent.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& r = o.add<Recorder>();
  Recorder* added = nullptr;
  r.onUpdate = [&] {
    // The guard lets only the first update add a component. The new one gets awake and enable at
    // once, in the middle of frame 1, but start and its first update wait for frame 2.
    if (!added) added = &o.add<Recorder>(&log, "new");
  };
  frames(e, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"new:awake", "new:enable"}));
  frames(e, 1);
  EXPECT_EQ(log.back(), "new:start");
  // Two frames have passed but only one update: it got none in the frame that added it.
  EXPECT_EQ(added->updates, 1);
}

// The frame keeps its list of components to update from one frame to the next; every change made
// between frames (or during one, by another component) must show in the next frame's updates, in
// scene order.
TEST(Lifecycle, UpdatesFollowEveryChangeBetweenFrames) {
  Engine e;
  Scene& s = e.scene();
  std::vector<std::string> order;
  auto& shelf = s.create("shelf");
  auto& jar = s.create("jar", &shelf);
  auto& lid = s.create("lid");
  std::map<std::string, Recorder*> r;
  // Creation order here is also scene order: jar is a child of shelf, so it comes after shelf and
  // before lid.
  for (GameObject* o : {&shelf, &jar, &lid}) {
    Recorder& rec = o->add<Recorder>();
    rec.onUpdate = [&order, o] { order.push_back(o->name()); };
    r[o->name()] = &rec;
  }
  using Names = std::vector<std::string>;
  auto frame = [&] {
    // Without this the returned list would also hold the names from earlier frames.
    order.clear();
    frames(e, 1);
    return order;
  };
  EXPECT_EQ(frame(), (Names{"shelf", "jar", "lid"}));
  // Nothing changed since the last frame, so the kept list must give the same result again.
  EXPECT_EQ(frame(), (Names{"shelf", "jar", "lid"}));

  // The cases share one scene and run from top to bottom, each starting from what the one before
  // left behind. Moving or removing a case changes what later ones must expect.
  struct Case {
    const char* change;
    std::function<void()> make;
    Names updated;
  };
  // For example, jar outlives the destruction of shelf only because an earlier case moved it under
  // lid, and it still updates after lid loses its Recorder because the lid object itself stays.
  const Case cases[] = {
      {"component disabled", [&] { r["jar"]->setEnabled(false); }, {"shelf", "lid"}},
      {"object without components made", [&] { s.create("spoon"); }, {"shelf", "lid"}},
      {"component enabled", [&] { r["jar"]->setEnabled(true); }, {"shelf", "jar", "lid"}},
      {"parent deactivated", [&] { shelf.setActive(false); }, {"lid"}},
      {"parent activated", [&] { shelf.setActive(true); }, {"shelf", "jar", "lid"}},
      {"reparented", [&] { jar.setParent(&lid); }, {"shelf", "lid", "jar"}},
      {"changed by an update",
       [&] {
         // Shelf updates before lid, so switching lid off here keeps lid out of the same frame.
         // Jar is a child of lid by now and drops out with it, which leaves shelf alone.
         r["shelf"]->onUpdate = [&] {
           order.push_back("shelf");
           lid.setActive(false);
         };
       },
       {"shelf"}},
      {"and back",
       [&] {
         // The callback must be replaced before lid comes back, or the next update of shelf would
         // switch lid off again.
         r["shelf"]->onUpdate = [&] { order.push_back("shelf"); };
         lid.setActive(true);
       },
       {"shelf", "lid", "jar"}},
      {"component added",
       [&] {
         // The second Recorder on shelf updates right after the first one and before lid:
         // components follow the order of their objects, then the order in which they were added.
         auto& late = shelf.add<Recorder>();
         late.onUpdate = [&] { order.push_back("late"); };
       },
       {"shelf", "late", "lid", "jar"}},
      {"component removed", [&] { r["lid"]->removeSelf(); }, {"shelf", "late", "jar"}},
      {"object destroyed", [&] { shelf.destroy(); }, {"jar"}},
      {"object made",
       [&] { s.create("cup").add<Recorder>().onUpdate = [&] { order.push_back("cup"); }; },
       {"jar", "cup"}},
  };
  for (const Case& c : cases) {
    c.make();
    frame();  // components added now start, and update, in this frame or the next
    EXPECT_EQ(frame(), c.updated) << c.change;
  }
}

TEST(DeferredRemoval, RemovedComponentGetsNoMoreEventsAndGoesAtFrameEnd) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& first = o.add<Recorder>(&log, "a");
  auto& second = o.add<Recorder>(&log, "b");
  int secondUpdates = 0;
  second.onUpdate = [&] { ++secondUpdates; };
  frames(e, 1);
  log.clear();
  // The first removes the second during its update: the second must not update this frame.
  first.onUpdate = [&] { second.removeSelf(); };
  // The callback removes b while the frame is running. The count stays at the 1 from the frame
  // before, and by the end of this frame b has had its disable and destroy and is gone from the
  // object.
  frames(e, 1);
  EXPECT_EQ(secondUpdates, 1);
  EXPECT_EQ(o.get<Recorder>(), &first);
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"b:disable", "b:destroy"}));
  log.clear();
  e.send(o, "ping");
  EXPECT_EQ(log, (std::vector<std::string>{"a:ping"}));
}

TEST(DeferredRemoval, DestroyedObjectTakesItsChildrenAndIsNotFound) {
  Engine e;
  std::vector<std::string> log;
  auto& parent = e.scene().create("parent");
  auto& child = e.scene().create("child", &parent);
  child.add<Recorder>(&log);
  // The whole subtree stops being findable at once, while its memory is kept until the frame ends.
  parent.destroy();
  EXPECT_EQ(e.scene().find("child"), nullptr);
  EXPECT_EQ(e.scene().size(), 2u);  // still allocated until the end of the frame
  frames(e, 1);
  EXPECT_EQ(e.scene().size(), 0u);
  // There is no start between enable and disable, because the child was destroyed before its first
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "disable", "destroy"}));
}

TEST(Find, SeesOnlyObjectsActiveInTheHierarchy) {
  Engine e;
  auto& parent = e.scene().create("parent");
  auto& child = e.scene().create("child", &parent);
  EXPECT_EQ(e.scene().find("child"), &child);
  parent.setActive(false);
  EXPECT_EQ(e.scene().find("child"), nullptr);
  EXPECT_EQ(e.scene().findAny("child"), &child);
  // Where find() returns null for an inactive object, require() throws; findAny() ignores the
  // active state.
  EXPECT_THROW(e.scene().require("child"), MissingObject);
}

}  // namespace
}  // namespace bake::test
