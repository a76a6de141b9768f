// Plays script commands against an engine, one frame at a time. Call beforeFrame() once before
// every Engine::step: it queues that frame's input (presses, glides, the back key) and returns
// false when there is nothing left to play, or a command failed. The headless runner, the test
// player and the window all drive input through this one class.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "frontend/headless/script.hpp"
#include "platform/core/engine.hpp"

namespace bake {

class TraceWriter;

// Takes a picture of the screen into `file` (a plain name from validScreenshotName; the taker
// decides the folder). Returns false with `error` set when it cannot.
using ScreenshotTaker = std::function<bool(const std::string& file, std::string& error)>;

class ScriptPlayer {
 public:
  // `frameSeconds` is the frame step glides are cut into (one step a frame).
  explicit ScriptPlayer(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}

  void add(const Script& script);
  void add(ScriptCommand command);
  void setScreenshotTaker(ScreenshotTaker taker) { screenshot_ = std::move(taker); }
  // Where `probe` writes; without one, probes are skipped.
  void setTrace(TraceWriter* trace) { trace_ = trace; }

  // Queues this frame's input. False: nothing more to play (all done, or failed()).
  bool beforeFrame(Engine& engine);

  bool idle() const { return !active_ && queue_.empty(); }
  bool failed() const { return !error_.empty(); }
  // "FILE:LINE: problem" of the command that failed.
  const std::string& error() const { return error_; }
  // Forgets a failure, so further commands can be played.
  void clearError() { error_.clear(); }

  // The screen point of a target now (pixels, y up), or nullopt with `problem` set: a name with
  // no active object, a point off the screen, no camera.
  static std::optional<Vec2> aim(Engine& engine, const ScriptTarget& target, std::string& problem);

 private:
  struct Active {
    ScriptCommand command;
    int step = 0;   // frames played of this command
    int glide = 0;  // frames of the glide
    Vec2 from, to;
    double startedAt = 0.0;  // game time (waits)
    double startedAtReal = 0.0;
  };
  bool begin(Engine& engine, ScriptCommand command);
  // Queues the command's input for this frame; false when the command is over.
  bool tick(Engine& engine, Active& a);
  void fail(const ScriptCommand& c, const std::string& problem);
  Vec2 glidePoint(const Active& a, int step) const;

  float frameSeconds_;
  std::deque<ScriptCommand> queue_;
  std::optional<Active> active_;
  std::optional<Vec2> pointer_;  // where this player last put the pointer
  ScreenshotTaker screenshot_;
  TraceWriter* trace_ = nullptr;
  std::string error_;
};

}  // namespace bake
