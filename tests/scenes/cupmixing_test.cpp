// The cupcake batter station played as a child would: salt, milk, the syrup bottle and flour
// poured in the smaller area over the bowl, the egg, the beater that can be grabbed only once it
// has arrived, the beating that ends without a praise, and Next to the cup moulding.
#include <gtest/gtest.h>

#include "levels/cupcake/cupmixing.hpp"
#include "platform/physics/box_collider.hpp"
#include "scene_checks.hpp"

namespace bake {
namespace {

// High over the bowl: inside the pouring area of this station (y above -0.26).
constexpr float kOverBowlX = -0.35f;
constexpr float kOverBowlY = 0.4f;

class CupMixing : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("cupmixing")); }

  bool draggable(const std::string& name) {
    GameObject* o = p.object(name);
    return o && o->get<mixing_drag>() != nullptr;
  }
  // Waits until the ingredient is offered, then pours it in.
  void pourIn(const std::string& name, float y = kOverBowlY) {
    ASSERT_TRUE(p.waitUntil([&] { return draggable(name); }, 10.0)) << name << " never offered";
    ASSERT_TRUE(p.drag(name).to(kOverBowlX, y)) << name;
    ASSERT_FALSE(draggable(name)) << name << " did not pour";
  }
  float heap() { return p.object("items")->localScale().y; }
  cupmixing& controller() { return p.object("Cupmixing")->require<cupmixing>(); }
};

TEST_F(CupMixing, HeldLowOverTheBowlNothingPours) {
  // y -0.5 is inside the donut station's bowl area, not this one's.
  ASSERT_TRUE(p.drag("salt").to(kOverBowlX, -0.5f));
  EXPECT_TRUE(draggable("salt"));
  EXPECT_TRUE(at(p, "salt", 2.05f, -1.6f, 1e-4f));
  pourIn("salt");
  EXPECT_FALSE(p.object("salt")->get<BoxCollider>());
}

TEST_F(CupMixing, WholeBatterFromSaltToNext) {
  // Salt, then milk: the heap grows to 0.1 and the bottle is offered with a blue cheer.
  pourIn("salt");
  pourIn("milk");
  auto mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return draggable("bottel"); }, 8.0));
  EXPECT_TRUE(soundedSince(p, mark, "hurrah"));
  EXPECT_TRUE(burstSince(p, mark, "blue"));
  EXPECT_NEAR(heap(), 0.1f, 1e-4f);
  EXPECT_NEAR(p.object("items")->localScale().x, 0.5f, 1e-4f);

  // The bottle: its cap flies, it pours dark syrup without a sound, and a second blue cheer
  // offers the flour.
  pourIn("bottel");
  mark = p.mark();
  p.wait(3.1);
  EXPECT_TRUE(burstSince(p, mark, "brownpartical"));
  EXPECT_TRUE(traceSince(p, mark, "sound", "clip").empty());
  EXPECT_EQ(p.object("bottel")->require<Sprite>().sortingOrder, 50);  // as it was carried
  ASSERT_TRUE(p.waitUntil([&] { return draggable("flour"); }, 5.0));
  EXPECT_TRUE(burstSince(p, mark, "blue"));
  EXPECT_NEAR(heap(), 0.2f, 1e-4f);

  // Flour: the heap to 0.4, a yellow cheer and the egg box.
  pourIn("flour");
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return buttonEnabled(p, "eggopen"); }, 8.0));
  EXPECT_TRUE(burstSince(p, mark, "yellow"));
  EXPECT_NEAR(heap(), 0.4f, 1e-4f);

  // The egg, dropped low over the bowl (the egg's area reaches down there).
  ASSERT_TRUE(p.tap("eggopen"));
  p.wait(0.25);
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "eggopen", -11.0f, 0.6619343f, 1e-3f); }, 3.0));
  pourIn("egg", -1.8f);

  // The beater slides in but cannot be grabbed until it has arrived.
  ASSERT_TRUE(p.waitUntil([&] { return where(p, "beater").x < 5.0f; }, 5.0));
  EXPECT_FALSE(draggable("beater"));
  ASSERT_TRUE(p.waitUntil([&] { return draggable("beater"); }, 2.0));
  EXPECT_TRUE(at(p, "beater", 3.31f, 0.3f, 1e-4f));
  pourIn("beater", -1.8f);
  EXPECT_TRUE(at(p, "beater", 0.35f, 1.35f, 1e-3f));
  EXPECT_TRUE(p.object("beater")->get<BoxCollider>());
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 1.0f);

  // Beating: a hundred steps, then the beater flies off with no praise at all.
  ASSERT_TRUE(p.tap("beater"));
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return controller().count > 100; }, 11.0));
  EXPECT_NEAR(alphaOf(p, "material"), 1.0f, 1e-3f);
  EXPECT_NEAR(alphaOf(p, "items"), 0.0f, 1e-3f);
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "Next", 3.466926f, -0.68f, 1e-3f); }, 4.0));
  EXPECT_FALSE(soundedSince(p, mark, "amazing"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);

  ASSERT_TRUE(p.tap("Next"));
  ASSERT_TRUE(p.waitUntil([&] { return p.engine().sceneName() == "mouldingcup"; }, 1.0));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

// The bowl shows what went in: the salt's little heap, then the milk's surface rising over the
// bowl's near rim, drawn between the bowl's back and front, hidden until their steps; the beating
// fades them into the batter.
TEST_F(CupMixing, TheBowlShowsTheSaltAndTheMilkAsTheyGoIn) {
  const int back = p.object("bowl_back")->require<Sprite>().sortingOrder;
  const int front = p.object("bowl_front")->require<Sprite>().sortingOrder;
  for (const char* layer : {"saltlayer", "milklayer"}) {
    const int order = p.object(layer)->require<Sprite>().sortingOrder;
    EXPECT_TRUE(back < order && order < front) << layer;
    EXPECT_FLOAT_EQ(alphaOf(p, layer), 0.0f) << layer;
  }
  pourIn("salt");
  p.wait(6.0);
  EXPECT_FLOAT_EQ(alphaOf(p, "saltlayer"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "milklayer"), 0.0f);
  EXPECT_LT(p.object("milklayer")->localPosition().y, -0.2f);
  pourIn("milk");
  p.wait(7.0);
  EXPECT_FLOAT_EQ(alphaOf(p, "milklayer"), 1.0f);
  EXPECT_NEAR(p.object("milklayer")->localPosition().y, 0.0f, 1e-4f);
  pourIn("bottel");
  pourIn("flour");
  ASSERT_TRUE(p.waitUntil([&] { return buttonEnabled(p, "eggopen"); }, 10.0));
  ASSERT_TRUE(p.tap("eggopen"));
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "eggopen", -11.0f, 0.6619343f, 1e-3f); }, 5.0));
  pourIn("egg", -0.4f);
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "beater", 3.31f, 0.3f, 1e-3f); }, 10.0));
  ASSERT_TRUE(p.drag("beater").to(kOverBowlX, -0.4f));
  ASSERT_TRUE(p.tap("beater"));
  ASSERT_TRUE(p.waitUntil([&] { return controller().count > 100; }, 12.0));
  for (const char* layer : {"saltlayer", "milklayer"})
    EXPECT_NEAR(alphaOf(p, layer), 0.0f, 1e-3f) << layer;
}

}  // namespace
}  // namespace bake
