/*
 * Runs late() from an endless routine that is started afresh on enabling and stopped on disabling.
 */
#include "toolkit/every_frame_late.hpp"

namespace bake {

void EveryFrameLate::onEnable() {
  // Stopping first keeps a single loop, so late() runs once a frame.
  stopRoutines();
  startRoutine(everyFrame());
}

void EveryFrameLate::onDisable() {
  stopRoutines();
}

Routine EveryFrameLate::everyFrame() {
  for (;;) {
    late();
    co_await nextFrame();
  }
}

}  // namespace bake
