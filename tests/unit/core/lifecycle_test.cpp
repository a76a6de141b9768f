#include <gtest/gtest.h>

#include "probe_component.hpp"

namespace bake::test {
namespace {

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  auto& r = o.add<Recorder>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
  EXPECT_FALSE(r.started());
  frames(e, 1);
  EXPECT_EQ(log.back(), "start");
  EXPECT_EQ(r.updates, 1);  // start and the first update share a frame

  r.setEnabled(false);
  frames(e, 2);
  EXPECT_EQ(r.updates, 1);
  r.setEnabled(true);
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
  parent.setActive(false);
  child.add<Recorder>(&log);
  EXPECT_TRUE(log.empty());
  frames(e, 1);
  EXPECT_TRUE(log.empty());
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
    if (!added) added = &o.add<Recorder>(&log, "new");
  };
  frames(e, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"new:awake", "new:enable"}));
  frames(e, 1);
  EXPECT_EQ(log.back(), "new:start");
  EXPECT_EQ(added->updates, 1);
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
  parent.destroy();
  EXPECT_EQ(e.scene().find("child"), nullptr);
  EXPECT_EQ(e.scene().size(), 2u);  // still allocated until the end of the frame
  frames(e, 1);
  EXPECT_EQ(e.scene().size(), 0u);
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
  EXPECT_THROW(e.scene().require("child"), MissingObject);
}

}  // namespace
}  // namespace bake::test
