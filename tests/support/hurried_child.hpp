// A hurried child over an input script: the script's own taps and drags, played the way a child
// in a hurry plays them, on one station of the run (or everywhere):
//
//   Hurry::DoubleTaps    every tap is tapped again 0.1 to 0.8 s later at the same spot (left out
//                        once the screen has moved on to another scene for more than its first
//                        quarter second: by then the second tap would be a new one);
//   Hurry::EarlyDrags    a drag (or a press on an object) does not wait the script's waits before
//                        it: the object is grabbed where it shows as soon as part of it is on
//                        the screen with a live collider that takes the press and a drag to
//                        take it (the child presses until it does); a drop refused with the
//                        release sound, no step taking it, is tried again once the object has
//                        settled; and a grabbed object that keeps the slide it had when grabbed
//                        after the drag ends (so it is carried off again) is noted (notes());
//   Hurry::ButtonBursts  while the script waits and an animation runs (a move, scale or turn that
//                        does not loop), every visible live button is tapped, once in each
//                        animation.
//
// The time a hurried gesture takes comes off the script's next wait, so the rest of the script
// keeps its rhythm; and since a hurried child is early for what follows, a tap, press or drag on
// an object first waits for that object to be there to press. Played after a clean run, the
// commands keep to the scenes they were written for: a command the clean run began in a scene the
// hurried run has already left is left out (the child skipped ahead, say by tapping Next while it
// flew in), and one meant for a scene the hurried run has not reached yet waits for it.
//
// No gesture comes sooner than a child's quickest (0.1 s after the last release).
//
// outcomeOf() sums a trace up as what a child would call the outcome (the scenes in order, each
// visit's steps and the count of each, the saved values, the error lines; rests() adds where the
// grabbed things ended), and outcomeDifferences() names what a hurried run did otherwise. The trace
// must carry the "step" events (TestPlayerOptions::traceSteps).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/headless/script.hpp"
#include "support/test_player.hpp"

namespace bake {

class HeadlessRunner;
class ScriptPlayer;
struct Tween;

enum class Hurry { None, DoubleTaps, EarlyDrags, ButtonBursts };
std::string hurryName(Hurry hurry);

struct SceneVisit {
  std::string scene;
  // "Object.step" (with "/N" where the message carried a number) -> how many times it ran.
  std::map<std::string, int> steps;
};

// Where a grabbed object was when its scene ended: what the child last saw of it. One still
// moving then (the child went on before it arrived) is not compared.
struct RestPlace {
  bool active = false;
  bool moving = false;
  Vec2 at;
};

struct PlayOutcome {
  std::vector<SceneVisit> visits;  // every scene load, in order
  // Per visit (by number), each object the script grabs: where it was in the visit's last frame
  // (from the scene, not the trace: HurriedChild::rests()).
  std::map<int, std::map<std::string, RestPlace>> rests;
  std::vector<std::string> settings;  // "key=value" of every save, in order
  std::vector<std::string> errors;    // error lines
};

// `meantRepeats`: steps ("Object.step", any number) a child may run as often as they like (the
// decorations' choices), left out of the outcome.
PlayOutcome outcomeOf(const std::vector<nlohmann::json>& trace,
                      const std::set<std::string>& meantRepeats = {});
// What `hurried` did otherwise than `clean`, one line each ("donutmixing: Donutmixing.saltwork
// ran 2 times, the clean run 1"); empty when the two are the same outcome.
std::vector<std::string> outcomeDifferences(const PlayOutcome& clean, const PlayOutcome& hurried);

class HurriedChild {
 public:
  // Hurries the commands begun in scene visit `station` (0 is the scene the player had loaded
  // when play() began, each load after it the next), or everywhere when it is -1. `seed` picks
  // the double taps' delays.
  HurriedChild(TestPlayer& player, Hurry hurry, int station = -1, std::uint64_t seed = 1);
  ~HurriedChild();
  HurriedChild(const HurriedChild&) = delete;
  HurriedChild& operator=(const HurriedChild&) = delete;

  // Plays the commands to the end. `cleanVisits` (from a clean run's visits()) keeps each
  // command to its scene, as above. Returns the problem that stopped the play, empty if none.
  // `afterFrame` (may be empty) runs after every frame.
  std::string play(const std::vector<ScriptCommand>& commands,
                   const std::vector<int>* cleanVisits = nullptr,
                   std::function<void()> afterFrame = {});
  // The scene visit in which each command began (-1: left out).
  const std::vector<int>& visits() const { return began_; }
  // Where each object the commands grab was in the last frame of each visit.
  const std::map<int, std::map<std::string, RestPlace>>& rests() const { return rests_; }
  // Faults seen on the way that the outcome does not show: a grabbed object that keeps the move
  // it had when grabbed (its slide in) after the drag ends, so it is carried off again.
  const std::vector<std::string>& notes() const { return notes_; }
  // How many hurried gestures it made (second taps, early grabs, taps of a burst).
  int gestures() const { return gestures_; }

 private:
  class SceneWatch;
  bool hurrying() const;
  void frame();
  std::string run(ScriptCommand command);
  // A wait of the script, less what hurried gestures took; cut short before a grab (EarlyDrags).
  void wait(double seconds, const ScriptCommand* nextDrag);
  std::string tapTwice(const ScriptCommand& tap);
  std::string dragUntilTaken(const ScriptCommand& drag);
  // An early drag's press, glide and release.
  std::string carry(const ScriptCommand& drag);
  // The object's moves that do not loop, as they run now (a tween and the frame it was made in,
  // so that a later tween in the same place is another).
  struct Slide {
    const Tween* tween;
    std::uint64_t made;
    bool operator==(const Slide&) const = default;
  };
  std::vector<Slide> slidesOf(const std::string& name);
  // Where a finger grabs the object now: the middle of what shows of its live collider (or its
  // centre, which must show), if the press there reaches it.
  std::optional<Vec2> grabPoint(const std::string& name, bool atCentre);
  bool pressable(const std::string& name, bool atCentre);
  void burstIfAnimating();
  double nextDelay();

  TestPlayer& player_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<SceneWatch> watch_;
  Hurry hurry_;
  int station_;
  std::uint64_t random_;
  int visit_ = 0;
  double sceneStartedAt_ = 0.0;      // game time of the last scene load
  double debt_ = 0.0;                // seconds that hurried gestures took off the next wait
  std::set<const void*> animating_;  // the animations running at the last look
  std::set<const void*> tapped_;     // the buttons tapped in the animation under way
  std::vector<std::string> burst_;   // buttons still to tap in the burst under way
  std::vector<int> began_;
  std::vector<std::string> grabbed_;
  std::vector<std::string> notes_;  // the names the commands grab
  std::map<int, std::map<std::string, RestPlace>> rests_;
  std::function<void()> afterFrame_;
  int stepsRun_ = 0;
  std::vector<std::string> sounds_;  // sources played since the last grab
  int gestures_ = 0;
};

}  // namespace bake
