// Box colliders in the object's transform (rotation and scale included). They receive pointer
// events (PointerSystem) and trigger contacts (Physics).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <typeinfo>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"

namespace bake {

class BoxCollider : public Component {
 public:
  std::string_view typeName() const override { return "BoxCollider"; }
  bool runsEachFrame() const override { return typeid(*this) != typeid(BoxCollider); }
  void configure(Fields& f) override;
  // A collider added without a size takes the size of the sprite on its object (depth 0.2), or
  // 1 x 1 x 0.2 when there is none.
  void awake() override;

  Vec3 center;
  Vec3 size{1.0f, 1.0f, 0.2f};
  bool isTrigger = false;
  bool sizeSet = false;  // set by configure or by code that sets `size`

  void setSize(Vec3 s) {
    size = s;
    sizeSet = true;
  }
  // Distance along the ray to the box's surface, if the ray hits it within maxDistance.
  std::optional<float> raycast(const Ray& ray, float maxDistance = 1e30f) const;
  // The box's four corners in world x y, counter-clockwise.
  std::array<Vec2, 4> worldCorners() const;
  Vec3 worldCenter() const;
  bool overlaps(const BoxCollider& other) const;  // in x y; depth is ignored
};

// Whether two convex quadrilaterals (corners in order, as worldCorners gives them) overlap;
// touching counts.
bool quadsOverlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b);

}  // namespace bake
