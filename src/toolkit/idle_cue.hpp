// The cue of a long wait. A station that waits for the child says what it waits for; when the
// child has done nothing for `idleSeconds` of game time while one of those things is live, the
// cue arrow points at it and the thing gives a small wiggle, again every `repeatSeconds`, until
// the child presses anywhere. A thing is live when it is active, shown, inside the design frame,
// has an enabled collider and an enabled drag or button, and is not being moved by the game (no
// tween of its own that ends): the game's own animations are never interrupted by a cue.
//
// Where a scene's own guide arrow ("Arrow", "Arrow1") already shows above the thing, the cue arrow
// stays away and the thing only wiggles.
//
//   gameObject().add<IdleCue>().things = {"salt", "milk", "flour", "eggopen", "egg", "Next"};
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace bake {

class IdleCue : public Component {
 public:
  std::string_view typeName() const override { return "IdleCue"; }
  void update() override;
  void onDisable() override;

  // What the station waits for, in the order of play: the cue points at the first live one.
  // Empty: every live thing of the scene, in scene order.
  std::vector<std::string> things;
  float idleSeconds = 4.0f;
  float repeatSeconds = 3.0f;

  static constexpr float kWiggleSeconds = 0.6f;
  static constexpr float kWiggleDegrees = 8.0f;

  // Whether the child could act on the object now (see above).
  static bool isLive(const GameObject& object);

 private:
  GameObject* nextThing() const;
  bool sceneArrowOver(const GameObject& object) const;
  void stop();
  void wiggle(float dt);
  void endWiggle();

  GameObject* target_ = nullptr;
  bool shown_ = false;
  bool ownArrow_ = false;
  double idle_ = 0.0;
  double sinceWiggle_ = 0.0;
  float wiggleAge_ = -1.0f;  // below 0: not wiggling
  float restRotation_ = 0.0f;
  float written_ = 0.0f;  // the rotation the wiggle last wrote
};

}  // namespace bake
