// A tap on something the child must drag shows where it goes, at every station whose drags say
// so: the thing slides toward its target and back, with the cue arrow over the target.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cue_checks.hpp"
#include "scene_checks.hpp"

namespace bake {
namespace {

struct HintCase {
  const char* scene;
  const char* object;
  // What the child does first, so that the object is there to be dragged.
  std::function<void(TestPlayer&)> before;
};

DragFrame* dragOf(TestPlayer& p, const std::string& name) {
  GameObject* o = p.find(name);
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (auto* d = dynamic_cast<DragFrame*>(c.get()); d && d->enabled()) return d;
  return nullptr;
}

TEST(TapHint, EveryStationsDragShowsWhereItGoes) {
  const HintCase cases[] = {
      {"fridgescene", "bowl",
       [](TestPlayer& p) {
         ASSERT_TRUE(p.tap("closedoor"));
         p.wait(1.0);
       }},
      {"mouldingcup", "spoon", [](TestPlayer& p) { p.wait(2.0); }},
      {"donutbaking", "donut1",
       [](TestPlayer& p) {
         ASSERT_TRUE(p.tap("onbtn"));
         p.wait(1.0);
       }},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.object);
    TestPlayer p;
    ASSERT_TRUE(p.load(c.scene));
    c.before(p);
    DragFrame* drag = dragOf(p, c.object);
    ASSERT_NE(drag, nullptr);
    const std::optional<Vec2> target = drag->dropTarget();
    ASSERT_TRUE(target.has_value());
    expectTapHint(p, c.object, *target);
    EXPECT_EQ(dragOf(p, c.object), drag);  // still there to be dragged
  }
}

}  // namespace
}  // namespace bake
