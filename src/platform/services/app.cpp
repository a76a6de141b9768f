/*
 * Announces a quit to the observers once; later calls do nothing.
 */
#include "platform/services/app.hpp"

namespace bake {

void App::quit() {
  if (quit_) return;
  quit_ = true;
  events_->each([](EngineObserver& o) { o.onQuit(); });
}

}  // namespace bake
