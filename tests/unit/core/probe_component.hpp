// A component for core tests that records what the engine did to it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "unit/log_capture.hpp"

namespace bake::test {

// The hooks pass a word to note(), while updates are counted instead, so a log compared after many
// frames holds no entry for each of them.
class Recorder : public Component {
 public:
  // The vector is borrowed, not owned. With a null one nothing is noted, but updates are still
  // counted.
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = "")
      : log_(log), tag_(std::move(tag)) {}
  std::string_view typeName() const override { return "Recorder"; }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    // Counting comes before the callback, so an update whose callback throws is counted too.
    ++updates;
    if (onUpdate) onUpdate();
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void pointerDown() override { note("down"); }

  bool receive(std::string_view name, std::optional<int> arg) override {
    // "both" is listed twice, once without and once with an int, so that the presence of an
    // argument picks the step.
    return dispatchSteps(*this, name, arg,
                         {step("ping", &Recorder::ping), step("number", &Recorder::number),
                          step("both", &Recorder::bothPlain), step("both", &Recorder::bothInt),
                          step("fail", &Recorder::fail)});
  }
  void ping() { note("ping"); }
  void number(int n) { note("number " + std::to_string(n)); }
  void bothPlain() { note("both"); }
  void bothInt(int n) { note("both " + std::to_string(n)); }
  // A step whose lookup fails half way: what it did before stays done.
  void fail() {
    note("fail begins");
    // Throws when no active object has this name, so the note below is then skipped.
    scene().require("nobody");
    note("fail ends");
  }

  void note(const std::string& what) {
    // Tag "a" and "ping" give "a:ping"; an empty tag adds no colon.
    if (log_) log_->push_back(tag_.empty() ? what : tag_ + ":" + what);
  }

  int updates = 0;
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>* log_;
  std::string tag_;
};

// Passes the same length as both arguments of step(), so 30 calls at the default make half a
// second.
inline void frames(Engine& e, int n, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < n; ++i) e.step(dt, dt);
}

}  // namespace bake::test
