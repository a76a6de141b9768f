// Small motions that scene authors attach to objects: a slow turn and a steady drift.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

// A turn of +5 degrees at once, then clockwise to -15000 degrees at 20 degrees a second (about
// 750 s), then it stops.
class Rotation : public Component {
 public:
  std::string_view typeName() const override { return "Rotation"; }
  void start() override;
};

// Every frame the object moves along its own axes by speed * direction (per axis) per second of
// game time, without end or wrap. Scene-file fields: "speed" and "direction", each [x, y].
class ScrollScript : public Component {
 public:
  std::string_view typeName() const override { return "ScrollScript"; }
  void configure(Fields& f) override;
  void update() override;

  Vec2 speed{3.0f, 0.0f};
  Vec2 direction{-1.0f, 0.0f};
};

}  // namespace bake
