#include <gtest/gtest.h>

#include "physics_helpers.hpp"
#include "platform/core/fields.hpp"

namespace bake::test {
namespace {

Ray downZ(float x, float y) {
  return {{x, y, -10.0f}, {0.0f, 0.0f, 1.0f}};
}

// A box 2 x 1 (local) scaled by 2 x 1 and turned 90 degrees: in the world it covers x -0.5..0.5
// and y -2..2 around its position (3, 1, 0).
TEST(BoxColliderRay, RotatedAndScaledBox) {
  World w;
  auto& o = w.box("plank", {3.0f, 1.0f, 0.0f}, {2.0f, 1.0f});
  o.setLocalRotation(90.0f);
  o.setLocalScale({2.0f, 1.0f, 1.0f});
  const auto& c = *o.get<BoxCollider>();

  struct Case {
    Ray ray;
    std::optional<float> distance;
  };
  const Case cases[] = {
      {downZ(3.0f, 1.0f), 9.9f},           // centre: the front face at z -0.1
      {downZ(3.45f, 2.9f), 9.9f},          // near a corner, inside
      {downZ(3.55f, 1.0f), std::nullopt},  // just past the short side
      {downZ(3.0f, 3.1f), std::nullopt},   // just past the long side
      {downZ(4.5f, 1.0f), std::nullopt},   // where the unturned box would be
      // Along x through the box at its depth: enters at x 2.5.
      {{{0.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, 2.5f},
      // Slanted: 45 degrees in x z, entering the front face at (3, 1, -0.1).
      {{{-6.9f, 1.0f, -10.0f}, {1.0f, 0.0f, 1.0f}}, 9.9f * std::sqrt(2.0f)},
      // Pointing away.
      {{{3.0f, 1.0f, -10.0f}, {0.0f, 0.0f, -1.0f}}, std::nullopt},
  };
  for (const Case& k : cases) {
    const auto hit = c.raycast(k.ray);
    ASSERT_EQ(hit.has_value(), k.distance.has_value())
        << "ray from " << k.ray.origin.x << "," << k.ray.origin.y;
    if (hit) {
      EXPECT_NEAR(*hit, *k.distance, 1e-4f);
    }
  }
  EXPECT_FALSE(c.raycast(downZ(3.0f, 1.0f), 9.0f));  // out of reach

  // The z scale stretches the depth: the front face moves to z -0.2.
  o.setLocalScale({2.0f, 1.0f, 2.0f});
  EXPECT_NEAR(*c.raycast(downZ(3.0f, 1.0f)), 9.8f, 1e-4f);
}

TEST(BoxCollider, CornersAreCounterClockwiseEvenWhenMirrored) {
  World w;
  auto& o = w.box("b", {1.0f, 0.0f, 0.0f}, {2.0f, 1.0f});
  auto& c = *o.get<BoxCollider>();
  c.center = {0.5f, 0.0f, 0.0f};
  const auto area = [&] {
    const auto p = c.worldCorners();
    float twice = 0.0f;
    for (int i = 0; i < 4; ++i) twice += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
    return twice / 2.0f;
  };
  EXPECT_EQ(c.worldCorners()[0], (Vec2{0.5f, -0.5f}));
  EXPECT_EQ(c.worldCenter(), (Vec3{1.5f, 0.0f, 0.0f}));
  EXPECT_NEAR(area(), 2.0f, 1e-5f);
  o.setLocalScale({-1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(area(), 2.0f, 1e-5f);
  EXPECT_NEAR(c.worldCenter().x, 0.5f, 1e-5f);
}

TEST(BoxCollider, OverlapUsesTheTurnedBoxes) {
  World w;
  struct Case {
    const char* what;
    Vec2 aSize;
    float aTurn;
    Vec3 bPos;
    Vec2 bSize;
    bool overlap;
    float bTurn = 0.0f;
  };
  const Case cases[] = {
      {"apart", {1, 1}, 0.0f, {2.0f, 0.0f, 0.0f}, {1, 1}, false},
      {"touching sides", {1, 1}, 0.0f, {1.0f, 0.0f, 0.0f}, {1, 1}, true},
      // A long thin box reaches the small one at (1, 1) only when turned towards it.
      {"thin box unturned", {3.0f, 0.2f}, 0.0f, {1.0f, 1.0f, 0.0f}, {0.3f, 0.3f}, false},
      {"thin box turned", {3.0f, 0.2f}, 45.0f, {1.0f, 1.0f, 0.0f}, {0.3f, 0.3f}, true},
      // The turned square's bounding boxes overlap, the boxes themselves do not.
      {"diamond corner gap", {1, 1}, 45.0f, {0.6f, 0.6f, 0.0f}, {0.3f, 0.3f}, false},
      {"diamond tip", {1, 1}, 45.0f, {0.75f, 0.0f, 0.0f}, {0.3f, 0.3f}, true},
      // Depth does not matter.
      {"other depth", {1, 1}, 0.0f, {0.5f, 0.0f, 4.0f}, {1, 1}, true},
      // Boxes squashed to lines (no height) on one line: only the part they share counts.
      {"lines end to end", {1, 0}, 0.0f, {1.5f, 0.0f, 0.0f}, {1, 0}, false},
      {"lines sharing a part", {1, 0}, 0.0f, {0.8f, 0.0f, 0.0f}, {1, 0}, true},
      {"turned lines apart", {1, 0}, 30.0f, {1.7320508f, 1.0f, 0.0f}, {1, 0}, false, 30.0f},
  };
  for (const Case& k : cases) {
    auto& a = w.box(std::string("a ") + k.what, {}, k.aSize);
    a.setLocalRotation(k.aTurn);
    auto& b = w.box(std::string("b ") + k.what, k.bPos, k.bSize);
    b.setLocalRotation(k.bTurn);
    EXPECT_EQ(a.get<BoxCollider>()->overlaps(*b.get<BoxCollider>()), k.overlap) << k.what;
    EXPECT_EQ(b.get<BoxCollider>()->overlaps(*a.get<BoxCollider>()), k.overlap) << k.what;
  }
}

TEST(BoxCollider, WithoutASizeItCoversTheSprite) {
  World w;
  auto& catalog = *w.e.findService<SpriteCatalog>();
  catalog.add({"flag", "flag.svg", {1.0f, 3.0f}, {0.0f, 0.0f}});
  auto& flag = w.e.scene().create("flag");
  flag.add<Sprite>().sprite = "flag";
  auto& c = flag.add<BoxCollider>();
  EXPECT_EQ(c.size, (Vec3{1.0f, 3.0f, 0.2f}));
  EXPECT_EQ(c.center, (Vec3{0.5f, 1.5f, 0.0f}));  // where the picture is drawn

  auto& bare = w.e.scene().create("bare").add<BoxCollider>();
  EXPECT_EQ(bare.size, (Vec3{1.0f, 1.0f, 0.2f}));

  const auto json = nlohmann::json::parse(R"({"size": [2, 0.5, 1], "center": [0, 1, 0],
                                              "isTrigger": true})");
  Fields f(json, "/objects/0/components/0");
  auto set = std::make_unique<BoxCollider>();
  set->configure(f);
  auto& onFlag = static_cast<BoxCollider&>(flag.addComponent(std::move(set)));
  EXPECT_EQ(onFlag.size, (Vec3{2.0f, 0.5f, 1.0f}));  // a size from the file stays
  EXPECT_EQ(onFlag.center, (Vec3{0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(onFlag.isTrigger);
}

TEST(PhysicsRay, AllHitsNearestFirstOverLiveCollidersOnly) {
  World w;
  w.box("back", {0.0f, 0.0f, 5.0f});
  w.box("front", {0.2f, 0.0f, -2.0f});
  w.box("middle", {-0.2f, 0.0f, 1.0f});
  w.box("aside", {3.0f, 0.0f, 0.0f});
  w.box("off", {0.0f, 0.0f, 0.0f}).get<BoxCollider>()->setEnabled(false);
  w.box("hidden", {0.0f, 0.0f, 0.5f}).setActive(false);

  const auto hits = w.physics->raycastAll(w.e, downZ(0.0f, 0.0f));
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"front", "middle", "back"}));
  EXPECT_NEAR(hits[0].distance, 7.9f, 1e-4f);
  EXPECT_EQ(w.physics->raycast(w.e, downZ(0.0f, 0.0f))->collider, hits[0].collider);
  EXPECT_EQ(w.physics->raycastAll(w.e, downZ(0.0f, 0.0f), 9.0f).size(), 1u);
  EXPECT_FALSE(w.physics->raycast(w.e, downZ(0.0f, 2.0f)));
}

}  // namespace
}  // namespace bake::test
