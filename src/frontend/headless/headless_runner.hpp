// Runs an engine without a window: a fixed frame step (default 1/60 s) for both game time and
// real time, so every run of the same script and seed is the same.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class ScriptPlayer;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f)
      : engine_(&engine), step_(frameSeconds) {}

  Engine& engine() const { return *engine_; }
  float frameSeconds() const { return step_; }

  void frame() { engine_->step(step_, step_); }
  void frames(int count);
  // As many frames as make up `seconds` (rounded to the nearest frame).
  void runSeconds(double seconds);

  // Plays the script to its end, stopping early when the game quits (unless told not to: tests
  // may look on after a quit). Returns false when a command failed (the player's error() says
  // why).
  bool play(ScriptPlayer& player, bool stopOnQuit = true);

  // Whether the game asked to quit (the App service).
  bool quitRequested() const;

 private:
  Engine* engine_;
  float step_;
};

}  // namespace bake
