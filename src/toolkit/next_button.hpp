// The end of a station: the scene's "Next" button springs in from off the screen to its place,
// half a second after it is called, with an elastic overshoot.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

// Sends "Next" springing in to `place` and returns it.
GameObject& bringInNext(Scene& scene, Vec2 place);
// The same, and the button starts to pulse (a ScaleBtnEffect) to be tapped.
void springInNext(Scene& scene, Vec2 place);

}  // namespace bake
