/*
 * Steps the engine by frame count, by game seconds, or until the script player's beforeFrame
 * returns false.
 */
#include "frontend/headless/headless_runner.hpp"

#include <cmath>

#include "frontend/headless/script_player.hpp"
#include "platform/services/app.hpp"

namespace bake {

void HeadlessRunner::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

void HeadlessRunner::runSeconds(double seconds) {
  // Written negated so that NaN also returns here and never reaches llround.
  if (!(seconds > 0.0)) return;
  // At a 1/60 s step, 0.16 s is 9.6 steps, so 10 frames run.
  const long long n = std::llround(seconds / step_);
  for (long long i = 0; i < n; ++i) frame();
}

bool HeadlessRunner::quitRequested() const {
  const App* app = engine_->findService<App>();
  return app && app->quitRequested();
}

// The quit test comes first, so after a quit the player is not asked for more input.
bool HeadlessRunner::play(ScriptPlayer& player, bool stopOnQuit) {
  while (!(stopOnQuit && quitRequested()) && player.beforeFrame(*engine_)) frame();
  return !player.failed();
}

}  // namespace bake
