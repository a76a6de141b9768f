#include "frontend/headless/monkey_invariants.hpp"

#include <algorithm>

namespace bake {

namespace {

// ---- the game's stations: each step named here the game runs once (or so many times) in a
// visit, whatever the child does; a second run is a step repeated by a second tap or grab ----

constexpr StepLimit kDonutMixing[] = {
    {"Donutmixing.saltwork"},   {"Donutmixing.milkwork"},   {"Donutmixing.flourwork"},
    {"Donutmixing.eggbtn"},     {"Donutmixing.eggwork"},    {"Donutmixing.sugarwork"},
    {"Donutmixing.butterwork"}, {"Donutmixing.betarstart"}, {"Donutmixing.shownext"},
};

constexpr StepLimit kFridge[] = {
    {"FridgeScene.setbowl"},
    {"FridgeScene.clockwork"},
    {"FridgeScene.timeup"},
    {"FridgeScene.shownext"},
};

// Three donuts are cut, each once.
constexpr StepLimit kDonutCutting[] = {
    {"DonutCutting.playani"},    {"DonutCutting.stopani"},  {"DonutCutting.showdonut", 3},
    {"DonutCutting.adddrag", 3}, {"DonutCutting.shownext"},
};

constexpr StepLimit kDonutBaking[] = {
    {"Bakingdonut.startbox"},
    {"Bakingdonut.shownext1"},
};

constexpr StepLimit kCupMixing[] = {
    {"Cupmixing.saltwork"},  {"Cupmixing.milkwork"},   {"Cupmixing.bottelwork"},
    {"Cupmixing.flourwork"}, {"Cupmixing.eggbtn"},     {"Cupmixing.eggwork"},
    {"Cupmixing.betardrag"}, {"Cupmixing.betarstart"}, {"Cupmixing.shownext"},
};

// Six cups, each filled by one scoop and one pour.
constexpr StepLimit kMoulding[] = {
    {"Mouldingcup.showspoon", 6},
    {"Mouldingcup.workspoon", 6},
    {"Mouldingcup.finalstep"},
    {"Mouldingcup.shownext"},
};

// The oven's clock ticks ten times.
constexpr StepLimit kCupBaking[] = {
    {"Cupbaking.settray"},
    {"Cupbaking.timer", 10},
    {"Cupbaking.shownext"},
};

// Four customers; each pays once with the 100 note and gets one box of treats.
constexpr StepLimit kCashCounter[] = {
    {"CashCounter.aajachracter", 4},
    {"CashCounter.nullparent", 4},
    {"CashCounter.showcup", 1, "CashCounter.aajachracter"},
    {"CashCounter.btn100", 1, "CashCounter.aajachracter"},
    {"CashCounter.close100", 1, "CashCounter.aajachracter"},
};
constexpr std::string_view kCustomers[] = {"chracter1", "chracter2", "chracter3", "chracter4"};
constexpr CrowdLimit kCounter[] = {
    {kCustomers, {-0.19f, -0.19f}, 1.0f, 1, "customers at the counter"},
};
constexpr CountedOnce kPacking[] = {
    {"rbest", "packing", "CashCounter.aajachracter", "packed treats"},
};

constexpr SceneInvariants kGame[] = {
    {"donutmixing", kDonutMixing, {}, {}},   {"fridgescene", kFridge, {}, {}},
    {"donutcutting", kDonutCutting, {}, {}}, {"donutbaking", kDonutBaking, {}, {}},
    {"cupmixing", kCupMixing, {}, {}},       {"mouldingcup", kMoulding, {}, {}},
    {"cupbaking", kCupBaking, {}, {}},       {"cashcounter", kCashCounter, kCounter, kPacking},
};

std::string stepName(const std::string& object, std::string_view name) {
  return object + "." + std::string(name);
}

}  // namespace

std::span<const SceneInvariants> gameInvariants() {
  return kGame;
}

std::span<const AwaitedFix> gameRulesAwaitingFixes() {
  // No known fault of the game breaks the rules today; a fault found and not yet mended is
  // listed here (the rule's report line, and why) so that the monkey runs note it and go on.
  return {};
}

InvariantWatch::InvariantWatch(Engine& engine, std::span<const SceneInvariants> table,
                               std::span<const AwaitedFix> awaiting)
    : engine_(engine), table_(table), awaiting_(awaiting) {
  engine.events().add(this);
}

InvariantWatch::~InvariantWatch() {
  engine_.events().remove(this);
}

void InvariantWatch::broken(std::string_view rule, const std::string& what) {
  const std::string key = std::string(scene_->scene) + ": " + std::string(rule);
  for (const AwaitedFix& fix : awaiting_) {
    if (fix.rule != key) continue;
    if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.push_back(key);
    return;
  }
  if (problem_.empty())
    problem_ = "a rule of \"" + std::string(scene_->scene) + "\" broken: " + what;
}

void InvariantWatch::onScene(const std::string& name) {
  const auto it = std::find_if(table_.begin(), table_.end(),
                               [&](const SceneInvariants& s) { return s.scene == name; });
  scene_ = it == table_.end() ? nullptr : &*it;
  stepRuns_.assign(scene_ ? scene_->steps.size() : 0, 0);
  cheers_.assign(scene_ ? scene_->counted.size() : 0, 0);
  cheeredNow_ = false;
}

void InvariantWatch::onStep(const std::string& object, std::string_view name,
                            std::optional<int> /*arg*/) {
  if (!scene_) return;
  const std::string step = stepName(object, name);
  // A round begins: what is counted per round starts again.
  for (std::size_t i = 0; i < scene_->steps.size(); ++i)
    if (scene_->steps[i].per == step) stepRuns_[i] = 0;
  for (std::size_t i = 0; i < scene_->counted.size(); ++i)
    if (scene_->counted[i].per == step) cheers_[i] = 0;
  for (std::size_t i = 0; i < scene_->steps.size(); ++i) {
    const StepLimit& limit = scene_->steps[i];
    if (limit.step != step || ++stepRuns_[i] <= limit.most) continue;
    broken(limit.step, step + " ran " + std::to_string(stepRuns_[i]) + " times in one " +
                           (limit.per.empty() ? std::string("visit")
                                              : "round (from " + std::string(limit.per) + ")") +
                           "; it runs at most " + std::to_string(limit.most));
  }
}

void InvariantWatch::onSoundPlayed(const SoundPlayed& s) {
  if (!scene_) return;
  for (std::size_t i = 0; i < scene_->counted.size(); ++i)
    if (scene_->counted[i].sound == s.source) {
      ++cheers_[i];
      cheeredNow_ = true;
    }
}

void InvariantWatch::afterFrame() {
  if (!scene_ || !problem_.empty()) return;
  Scene& scene = engine_.scene();
  for (const CrowdLimit& crowd : scene_->crowds) {
    int near = 0;
    std::string who;
    for (std::string_view name : crowd.objects) {
      const GameObject* o = scene.find(std::string(name));
      if (!o || (o->position().xy() - crowd.point).length() > crowd.radius) continue;
      ++near;
      who += (who.empty() ? "" : ", ") + std::string(name);
    }
    if (near > crowd.most)
      broken(crowd.what, std::to_string(near) + " " + std::string(crowd.what) + " (" + who +
                             "); at most " + std::to_string(crowd.most));
  }
  // Checked at the end of a frame in which one was cheered: by then it is in the container.
  if (!cheeredNow_) return;
  cheeredNow_ = false;
  for (std::size_t i = 0; i < scene_->counted.size(); ++i) {
    const CountedOnce& c = scene_->counted[i];
    const GameObject* container = scene.find(std::string(c.container));
    const int held = container ? static_cast<int>(container->children().size()) : 0;
    if (cheers_[i] > held)
      broken(c.what, std::to_string(cheers_[i]) + " " + std::string(c.what) + " counted, " +
                         std::to_string(held) + " in \"" + std::string(c.container) + "\"");
  }
}

}  // namespace bake
