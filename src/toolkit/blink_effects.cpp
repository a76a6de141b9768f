/*
 * Runs each blink as an endless coroutine that start() launches and that gives way only at its
 * co_await lines.
 */
#include "toolkit/blink_effects.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

void BlinkEffect::start() {
  startRoutine(blink());
}

Routine BlinkEffect::blink() {
  for (;;) {
    gameObject().require<Sprite>().hide();
    // The drawn wait is stored before it begins, so currentWait() tells the one in progress.
    time = engine().effectsRandom().range(0.0f, 1.0f);
    co_await gameSeconds(time);
    gameObject().require<Sprite>().show();
    time = engine().effectsRandom().range(0.0f, 1.0f);
    co_await gameSeconds(time);
  }
}

void ReadyEffect::start() {
  startRoutine(blink());
}

Routine ReadyEffect::blink() {
  for (;;) {
    co_await gameSeconds(0.2);
    gameObject().require<Sprite>().show();
    co_await gameSeconds(0.2);
    gameObject().require<Sprite>().hide();
  }
}

}  // namespace bake
