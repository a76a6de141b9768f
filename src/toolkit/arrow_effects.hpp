// Attention motions: bobbing arrows, a slight squeeze and an endless spin. Each starts one
// endless tween on its own object when it starts and does nothing after that; to stop one, a
// controller stops the object's tweens and removes the component.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

// Moves the object from where it is when the effect starts to a point 0.2 away (depth 0) and
// back, without end.
class BobEffect : public Component {
 public:
  void start() override;

 protected:
  explicit BobEffect(Vec2 step) : step_(step) {}

 private:
  Vec2 step_;
};

class DownArrowEffect : public BobEffect {
 public:
  DownArrowEffect() : BobEffect({0.0f, -0.2f}) {}
  std::string_view typeName() const override { return "DownArrowEffect"; }
};

class UpArrowEffect : public BobEffect {
 public:
  UpArrowEffect() : BobEffect({0.0f, 0.2f}) {}
  std::string_view typeName() const override { return "UpArrowEffect"; }
};

// Named for the side the arrow points from: it bobs to the right and back.
class LeftArrowEffect : public BobEffect {
 public:
  LeftArrowEffect() : BobEffect({0.2f, 0.0f}) {}
  std::string_view typeName() const override { return "LeftArrowEffect"; }
};

// Bobs to the left and back.
class RightArrowEffect : public BobEffect {
 public:
  RightArrowEffect() : BobEffect({-0.2f, 0.0f}) {}
  std::string_view typeName() const override { return "RightArrowEffect"; }
};

// A slight horizontal squeeze: x scale to 0.98 and back.
class ArrowEffect : public Component {
 public:
  std::string_view typeName() const override { return "ArrowEffect"; }
  void start() override;
};

// An even endless clockwise spin: three turns in 24 s, again and again.
class LoopRotate : public Component {
 public:
  std::string_view typeName() const override { return "LoopRotate"; }
  void start() override;
};

}  // namespace bake
