// What the engine tells the outside world while it runs: the trace recorder listens here, and so
// can a test. Every hook has an empty default, so a listener overrides only what it records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct AdCall {
  std::string call;      // "init", "banner", "hide_banner", "interstitial"
  int placement = 0;     // not used by "init"
  bool consent = false;  // "init" only
};

struct SoundPlayed {
  std::string source;
  std::string clip;
  bool muted = false;  // its channel is switched off: nothing reached the audio device
};

class EngineObserver {
 public:
  virtual ~EngineObserver() = default;
  virtual void onScene(const std::string& /*name*/) {}
  // Every sound a source plays, muted or not; by default handed on to onSound, for listeners
  // that only count what was played.
  virtual void onSoundPlayed(const SoundPlayed& s) { onSound(s.source, s.clip); }
  virtual void onSound(const std::string& /*source*/, const std::string& /*clip*/) {}
  virtual void onSoundStop(const std::string& /*source*/) {}
  virtual void onParticles(const std::string& /*emitter*/) {}
  virtual void onParticlesStop(const std::string& /*emitter*/) {}
  virtual void onAd(const AdCall& /*call*/) {}
  virtual void onSetting(const std::string& /*key*/, int /*value*/) {}
  virtual void onStore(const std::string& /*url*/) {}
  virtual void onQuit() {}
  // A step stopped at a scene object it did not find (a MissingObject error); the error's log
  // line follows at once. Tools that watch the log for faults tell the two kinds apart by it.
  virtual void onMissingObject(const std::string& /*what*/) {}
  // The grown-ups' question: "open", then "passed" (right answer) or "closed" (anything else).
  virtual void onGate(const std::string& /*state*/) {}
  // A named step ran through the engine's messages (a button's message, a tween's completion, a
  // timed call, a drag handing its drop on): one call per component that answered, after the
  // step, also when it stopped at an error.
  virtual void onStep(const std::string& /*object*/, std::string_view /*name*/,
                      std::optional<int> /*arg*/) {}
};

// Fans every event out to the listeners in the order they were added.
class EventHub {
 public:
  void add(EngineObserver* o) { observers_.push_back(o); }
  void remove(EngineObserver* o) { std::erase(observers_, o); }
  template <class F>
  void each(F&& f) {
    for (auto* o : observers_) f(*o);
  }

 private:
  std::vector<EngineObserver*> observers_;
};

}  // namespace bake
