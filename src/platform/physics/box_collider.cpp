#include "platform/physics/box_collider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

namespace {
constexpr float kDefaultDepth = 0.2f;

// Clips the ray parameter range [tMin, tMax] to the slab lo <= origin + t * dir <= hi.
bool clipSlab(float origin, float dir, float lo, float hi, float& tMin, float& tMax) {
  if (std::abs(dir) < 1e-12f) return origin >= lo && origin <= hi;
  float t1 = (lo - origin) / dir;
  float t2 = (hi - origin) / dir;
  if (t1 > t2) std::swap(t1, t2);
  tMin = std::max(tMin, t1);
  tMax = std::min(tMax, t2);
  return tMin <= tMax;
}

// Projects the corners on an axis and returns [min, max].
std::pair<float, float> project(const std::array<Vec2, 4>& corners, Vec2 axis) {
  float lo = std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::lowest();
  for (const Vec2& p : corners) {
    const float d = p.x * axis.x + p.y * axis.y;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  return {lo, hi};
}
}  // namespace

void BoxCollider::configure(Fields& f) {
  f.get("center", center);
  if (f.get("size", size)) sizeSet = true;
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
    f.fail("size", "expected sizes of 0 or more");
  f.get("isTrigger", isTrigger);
}

void BoxCollider::awake() {
  if (sizeSet) return;
  if (const auto* sprite = gameObject().get<Sprite>()) {
    const Rect b = sprite->localBounds();
    size = {b.w, b.h, kDefaultDepth};
    // A picture whose pivot is off centre is covered where it is drawn.
    if (center == Vec3{}) center = {b.x + b.w * 0.5f, b.y + b.h * 0.5f, 0.0f};
  } else {
    size = {1.0f, 1.0f, kDefaultDepth};
  }
}

std::optional<float> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
  const float len = ray.direction.length();
  if (len <= 0.0f) return std::nullopt;
  const Vec3 dir = ray.direction * (1.0f / len);
  const Affine2 toWorld = gameObject().localToWorld();
  const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
  if (std::abs(det) < 1e-12f) return std::nullopt;  // squashed flat: nothing to hit
  const Affine2 toLocal = toWorld.inverse();

  // The map is a 2D affine map in x y and an independent scale and offset in z, so a point at
  // parameter t on the world ray is at the same t on the ray carried into the local frame.
  const Vec3 o = toLocal.apply(ray.origin);
  const Vec2 d = toLocal.applyVector(dir.xy());
  float tMin = 0.0f;
  float tMax = maxDistance;
  if (!clipSlab(o.x, d.x, center.x - size.x * 0.5f, center.x + size.x * 0.5f, tMin, tMax))
    return std::nullopt;
  if (!clipSlab(o.y, d.y, center.y - size.y * 0.5f, center.y + size.y * 0.5f, tMin, tMax))
    return std::nullopt;
  // Depth in world units: the box's z extent scaled by the object's z scale (which may be 0).
  const float z1 = toWorld.apply({0.0f, 0.0f, center.z - size.z * 0.5f}).z;
  const float z2 = toWorld.apply({0.0f, 0.0f, center.z + size.z * 0.5f}).z;
  if (!clipSlab(ray.origin.z, dir.z, std::min(z1, z2), std::max(z1, z2), tMin, tMax))
    return std::nullopt;
  return tMin;
}

std::array<Vec2, 4> BoxCollider::worldCorners() const {
  const Affine2 m = gameObject().localToWorld();
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  std::array<Vec2, 4> out{};
  const Vec2 local[4] = {{center.x - hx, center.y - hy},
                         {center.x + hx, center.y - hy},
                         {center.x + hx, center.y + hy},
                         {center.x - hx, center.y + hy}};
  for (int i = 0; i < 4; ++i) out[i] = m.apply({local[i].x, local[i].y, 0.0f}).xy();
  // A mirrored transform turns the order around; keep it counter-clockwise.
  if (m.a * m.d - m.b * m.c < 0.0f) std::swap(out[1], out[3]);
  return out;
}

Vec3 BoxCollider::worldCenter() const {
  return gameObject().localToWorld().apply(center);
}

bool BoxCollider::overlaps(const BoxCollider& other) const {
  return quadsOverlap(worldCorners(), other.worldCorners());
}

bool quadsOverlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
  // The world axes first: boxes squashed onto one line (a scale of 0) have no edge along it to
  // part them, and the edge normals alone would call two such boxes far apart on the line
  // touching.
  for (const Vec2 axis : {Vec2{1.0f, 0.0f}, Vec2{0.0f, 1.0f}}) {
    const auto [aLo, aHi] = project(a, axis);
    const auto [bLo, bHi] = project(b, axis);
    if (aHi < bLo || bHi < aLo) return false;
  }
  // Separating axis test: the edge normals of both boxes.
  int axes = 0;
  for (const auto* box : {&a, &b}) {
    for (int i = 0; i < 2; ++i) {
      const Vec2 edge = (*box)[i + 1] - (*box)[i];
      const Vec2 axis{-edge.y, edge.x};
      if (axis.x == 0.0f && axis.y == 0.0f) continue;
      ++axes;
      const auto [aLo, aHi] = project(a, axis);
      const auto [bLo, bHi] = project(b, axis);
      if (aHi < bLo || bHi < aLo) return false;
    }
  }
  // Two boxes shrunk to points have no edges to test: they touch only where they coincide.
  return axes > 0 || a[0] == b[0];
}

}  // namespace bake
