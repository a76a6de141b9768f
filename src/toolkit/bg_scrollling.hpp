// A scrolling background: the texture offset of the sprite's material runs sideways with the game
// clock and repeats every 1 / speed seconds. Every object drawn with that material scrolls with
// it. At start it also lights the "collision" particle emitter in front of the picture.
// Scene-file field: "speed" (repeats per second; 0 if not set).
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

class bgScrollling : public Component {
 public:
  std::string_view typeName() const override { return "bgScrollling"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  void onDisable() override;

  float speed = 0.0f;
  Vec2 savedTextureOffset() const { return savedOffset; }

 private:
  std::string material() const;
  Vec2 savedOffset;
  bool saved = false;  // savedOffset holds the offset from before the scrolling
};

// "X1 :" and the offset as the log shows it: 0, 0.25, 0.333333 (six significant digits).
std::string scrollLogLine(float x);

}  // namespace bake
