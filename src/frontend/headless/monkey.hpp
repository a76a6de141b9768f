// Monkey mode: a child let loose on the game. A seeded generator picks gestures (taps anywhere
// and on objects that take touches, drags, long presses, the back key) at a child's pace, writes
// each one as script lines, and the ScriptPlayer plays them, so hit-testing is the game's own and
// every gesture can be replayed with --script. The run stops at the first fault (an exception, an
// error log line other than a step's missing object, a rule of a station broken (see
// monkey_invariants.hpp), a frame that hangs) with a report of what led to it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/headless/monkey_invariants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"

namespace bake {

class TraceWriter;
class ScriptPlayer;

// One gesture: its kind and the script lines that play it, the pause after it included.
struct MonkeyGesture {
  std::string kind;  // "tap", "tap_object", "drag", "drag_object", "long_press", "back"
  std::vector<std::string> lines;
};

// Picks gestures from its own random numbers (seeded apart from the game's), looking at the
// scene as it stands when the gesture begins: the same seed and start scene on the same game
// give the same gestures. The start scene takes part in the seed, so that runs of one seed from
// different scenes do not share their rhythm.
class MonkeyGenerator {
 public:
  MonkeyGenerator(std::uint64_t seed, std::string_view startScene);
  MonkeyGesture next(Engine& engine);

 private:
  Random random_;
};

struct MonkeyConfig {
  std::uint64_t events = 0;
  std::uint64_t seed = 1;
  std::string startScene = "mainmenu";
  float frameSeconds = 1.0f / 60.0f;
  // A frame that takes longer than this (wall time) counts as a hang.
  double frameLimitSeconds = 0.7;
  // The rules random play must never break, per scene.
  std::span<const SceneInvariants> invariants = gameInvariants();
  std::span<const AwaitedFix> awaiting = gameRulesAwaitingFixes();
};

// A launch of the game to play on: its engine, with the start scene loaded, and the trace
// writer listening to it (may be null).
struct MonkeyLaunch {
  Engine* engine = nullptr;
  TraceWriter* trace = nullptr;
};
// Makes a launch: calls `listen` with the new engine as soon as it exists (before its set-up),
// then loads the start scene. From the second launch on, the previous launch's engine is
// destroyed first and the new one plays on the same saved progress, as when the player starts
// the game again after quitting. A null engine: the launch failed (the launcher says why on
// stderr).
using MonkeyLauncher = std::function<MonkeyLaunch(const std::function<void(Engine&)>& listen)>;

class MonkeyRun {
 public:
  MonkeyRun(MonkeyConfig config, MonkeyLauncher launcher);
  ~MonkeyRun();
  MonkeyRun(const MonkeyRun&) = delete;
  MonkeyRun& operator=(const MonkeyRun&) = delete;

  // Plays every event. True when none met a fault; report() then holds the summary line, and
  // otherwise the fault report.
  bool play();
  const std::string& report() const { return report_; }

  // What a fault report says: the seed, where it stopped, the problem and the last events.
  std::string faultReport(const std::string& problem) const;

 private:
  class Watch;
  class Watchdog;
  struct Played {
    std::uint64_t number = 0;
    MonkeyGesture gesture;
  };
  bool launch();
  void detach();
  void sceneLoaded(const std::string& name);
  void begin(const MonkeyGesture& gesture);
  bool fault(const std::string& problem);
  std::string launchProblem(const std::string& what) const;

  MonkeyConfig config_;
  MonkeyLauncher launcher_;
  MonkeyGenerator generator_;
  MonkeyLaunch current_;
  std::unique_ptr<Watch> watch_;
  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<ScriptPlayer> player_;
  int launches_ = 0;
  std::uint64_t event_ = 0;          // events begun so far (the current one's number)
  std::uint64_t frames_ = 0;         // frames over all launches
  double gameSeconds_ = 0.0;         // game time of the launches before this one
  double slowest_ = 0.0;             // wall seconds of the slowest frame
  std::deque<Played> recent_;        // the last events, oldest first
  std::vector<std::string> scenes_;  // scenes visited, in the order first seen
  std::vector<std::string> known_;   // awaited fixes whose faults were met, over all launches
  std::string report_;
  // The watchdog reads what a report needs from its own thread while a frame hangs: the recent
  // events and the current scene are guarded by this lock.
  mutable std::mutex reportLock_;
  std::string scene_;       // the scene now
  double frameTime_ = 0.0;  // game time when the current frame began
  std::uint64_t frameNumber_ = 0;
};

}  // namespace bake
