// What random play must never make a station do, however the child presses: a table per scene,
// read by InvariantWatch while the monkey plays. Three kinds of rule:
//
//   StepLimit    a step ("Object.step", as the trace's "step" events name it) runs at most `most`
//                times in one visit of the scene, or in one round of it when `per` names the step
//                that starts each round (a customer at the shop's counter);
//   CrowdLimit   at most `most` of the named objects stand within `radius` of a point at once;
//   CountedOnce  the sound that cheers each thing put into `container` plays, in a round, no
//                more often than the container holds things: each one counted once.
//
// A broken rule is a fault of the run, like an error line; but a rule that today's game is known
// to break (gameRulesAwaitingFixes) is only noted, so the monkey goes on looking for new faults.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"

namespace bake {

struct StepLimit {
  std::string_view step;
  int most = 1;
  std::string_view per;  // empty: the visit
};

struct CrowdLimit {
  std::span<const std::string_view> objects;
  Vec2 point;
  float radius = 1.0f;
  int most = 1;
  std::string_view what;  // said in the report: "customers at the counter"
};

struct CountedOnce {
  std::string_view sound;      // the sound source that cheers each one
  std::string_view container;  // the object they go into, as children
  std::string_view per;        // the step that starts each round (it empties the container)
  std::string_view what;       // "packed treats"
};

struct SceneInvariants {
  std::string_view scene;
  std::span<const StepLimit> steps;
  std::span<const CrowdLimit> crowds;
  std::span<const CountedOnce> counted;
};

// The game's stations.
std::span<const SceneInvariants> gameInvariants();
// Rules of those that the game breaks today, each as "scene: rule" (the step, or the crowd's or
// the count's `what`), with what is to fix. Each goes once its fault is fixed.
struct AwaitedFix {
  std::string_view rule;
  std::string_view fault;
};
std::span<const AwaitedFix> gameRulesAwaitingFixes();

// Watches one engine against a table. problem() holds the first broken rule (empty while none).
class InvariantWatch : public EngineObserver {
 public:
  InvariantWatch(Engine& engine, std::span<const SceneInvariants> table,
                 std::span<const AwaitedFix> awaiting = {});
  ~InvariantWatch() override;
  InvariantWatch(const InvariantWatch&) = delete;
  InvariantWatch& operator=(const InvariantWatch&) = delete;

  // The rules on the scene as it stands; call after each frame.
  void afterFrame();
  const std::string& problem() const { return problem_; }
  // The awaited fixes whose faults were met, "scene: rule", in the order met.
  const std::vector<std::string>& known() const { return known_; }

  void onScene(const std::string& name) override;
  void onStep(const std::string& object, std::string_view name, std::optional<int> arg) override;
  void onSoundPlayed(const SoundPlayed& s) override;

 private:
  void broken(std::string_view rule, const std::string& what);

  Engine& engine_;
  std::span<const SceneInvariants> table_;
  std::span<const AwaitedFix> awaiting_;
  std::vector<std::string> known_;
  const SceneInvariants* scene_ = nullptr;
  std::vector<int> stepRuns_;  // per StepLimit of the scene, in the visit or the round
  std::vector<int> cheers_;    // per CountedOnce of the scene, in the round
  bool cheeredNow_ = false;    // one was cheered in this frame
  std::string problem_;
};

}  // namespace bake
