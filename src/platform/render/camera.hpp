// The orthographic camera. It looks along +z; the design frame (16:9, half-height `halfHeight`)
// is always fully visible, so a wider or taller screen sees more of the scene around it.
// Screen coordinates are pixels from the bottom-left corner, y up.
#pragma once

#include <typeinfo>
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

struct Ray {
  Vec3 origin;
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
 public:
  std::string_view typeName() const override { return "Camera"; }
  bool runsEachFrame() const override { return typeid(*this) != typeid(Camera); }
  void configure(Fields& f) override;

  float halfHeight = 3.0f;  // of the design frame
  float designAspect = 16.0f / 9.0f;
  Color background{0.98f, 0.93f, 0.85f, 1.0f};

  // The camera of the scene: the enabled camera on an active object tagged "MainCamera", else the
  // first enabled camera on an active object, in scene order; null if none.
  static Camera* main(Engine& engine);

  // Half the visible height and width in world units on the current screen.
  float visibleHalfHeight() const;
  float visibleHalfWidth() const;
  // screen.z / world.z: depth along the view from the camera (0 = the camera's plane).
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;
  Ray screenRay(Vec2 screen) const;
  // Pixels per world unit on the current screen.
  float pixelsPerUnit() const;
};

}  // namespace bake
