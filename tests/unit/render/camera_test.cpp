/*
 * Checks how a Camera maps between world units and screen pixels on several screen shapes, and
 * which camera Camera::main picks. The parameterised test places the camera off the origin, so a
 * conversion that ignored its position would fail. It then compares the visible extents, the
 * corners, round trips and a ray with values worked out from the screen size.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "render_helpers.hpp"

namespace bake::test {
namespace {

struct ScreenCase {
  const char* name;
  Vec2 screen;
  float halfHeight;  // visible
  float halfWidth;   // visible
};

class CameraOnScreen : public ::testing::TestWithParam<ScreenCase> {};

// The 16:9 design frame (x -5.33..5.33, y -3..3) stays fully visible on every screen shape:
// wider screens see more at the sides, taller ones more above and below.
TEST_P(CameraOnScreen, DesignFrameStaysVisibleAndConversionsRoundTrip) {
  const ScreenCase& sc = GetParam();
  Engine e;
  e.setScreenSize(sc.screen);
  auto& o = e.scene().create("Main Camera");
  o.setPosition({1.0f, -0.5f, -10.0f});
  auto& cam = o.add<Camera>();

  EXPECT_NEAR(cam.visibleHalfHeight(), sc.halfHeight, 1e-4f);
  EXPECT_NEAR(cam.visibleHalfWidth(), sc.halfWidth, 1e-4f);
  // Screen height over visible height: 720 / 6 = 120 pixels per unit for design, 1080 / 6 = 180
  // for wide and 768 / 8 = 96 for tall.
  EXPECT_NEAR(cam.pixelsPerUnit(), sc.screen.y / (2.0f * sc.halfHeight), 1e-3f);

  const float designHalfWidth = 3.0f * 16.0f / 9.0f;
  for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
    // The design corners are taken around the camera's own position. World z 0 lies 10 units in
    // front of the camera at z -10, which is why s.z must be 10 below.
    const Vec3 world{1.0f + corner.x * designHalfWidth, -0.5f + corner.y * 3.0f, 0.0f};
    const Vec3 s = cam.worldToScreen(world);
    EXPECT_GE(s.x, -0.01f);
    EXPECT_LE(s.x, sc.screen.x + 0.01f);
    EXPECT_GE(s.y, -0.01f);
    EXPECT_LE(s.y, sc.screen.y + 0.01f);
    EXPECT_NEAR(s.z, 10.0f, 1e-5f);
  }

  // The screen's centre is the camera's position; its bottom-left is the visible corner.
  const Vec3 centre = cam.screenToWorld({sc.screen.x / 2, sc.screen.y / 2, 10.0f});
  EXPECT_NEAR(centre.x, 1.0f, 1e-4f);
  EXPECT_NEAR(centre.y, -0.5f, 1e-4f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
  const Vec3 corner = cam.screenToWorld({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(corner.x, 1.0f - sc.halfWidth, 1e-4f);
  EXPECT_NEAR(corner.y, -0.5f - sc.halfHeight, 1e-4f);

  // Some of these points lie outside the view on the design screen, for example x 7 against a
  // right edge near 6.33, so the conversions must not clamp to the screen.
  for (Vec3 p : {Vec3{0.3f, 2.9f, 0.5f}, Vec3{-5.0f, -2.5f, 3.0f}, Vec3{7.0f, 1.0f, -2.0f}}) {
    const Vec3 back = cam.screenToWorld(cam.worldToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
  }

  // A ray starts at depth 0, on the camera's own z of -10, and runs straight along +z whatever the
  // screen point, since the view has no perspective.
  const Ray ray = cam.screenRay({sc.screen.x * 0.25f, sc.screen.y * 0.75f});
  const Vec3 onPlane = cam.screenToWorld({sc.screen.x * 0.25f, sc.screen.y * 0.75f, 0.0f});
  EXPECT_EQ(ray.origin, onPlane);
  EXPECT_FLOAT_EQ(ray.origin.z, -10.0f);
  EXPECT_EQ(ray.direction, (Vec3{0.0f, 0.0f, 1.0f}));
}

// At 4:3 the width is the limit, so the half height grows to 3 * (16/9) / (4/3) = 4 while the half
// width stays 5.33. The wide screen keeps height 3 and widens to 7.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraOnScreen,
    ::testing::Values(ScreenCase{"design", {1280, 720}, 3.0f, 3.0f * 16 / 9},
                      ScreenCase{"wide", {2520, 1080}, 3.0f, 3.0f * 21 / 9},
                      ScreenCase{
                          "tall", {1024, 768}, 3.0f * (16.0f / 9) / (4.0f / 3), 3.0f * 16 / 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, PrefersTheActiveTaggedCameraElseTheFirstActiveOne) {
  Engine e;
  EXPECT_EQ(Camera::main(e), nullptr);
  auto& plain = e.scene().create("plain").add<Camera>();
  auto& taggedObject = e.scene().create("tagged");
  taggedObject.setTag("MainCamera");
  auto& tagged = taggedObject.add<Camera>();
  // The tagged camera was created second, so the tag must win over creation order.
  EXPECT_EQ(Camera::main(e), &tagged);

  taggedObject.setActive(false);
  EXPECT_EQ(Camera::main(e), &plain);
  plain.setEnabled(false);
  EXPECT_EQ(Camera::main(e), nullptr);
}

}  // namespace
}  // namespace bake::test
