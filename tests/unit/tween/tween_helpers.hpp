// Shared pieces of the tween tests: an engine with a tween runner and one object, and a small
// component whose steps count the completions that reach it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/tween/tween.hpp"

namespace bake::test {

constexpr float kDt = 1.0f / 60.0f;

// Answers the step "done": counts it, notes the frame, then runs its hook, if any.
class Steps : public Component {
 public:
  std::string_view typeName() const override { return "Steps"; }
  bool receive(std::string_view name, std::optional<int> arg) override {
    return dispatchSteps(*this, name, arg, {step("done", &Steps::done)});
  }
  void done() {
    ++completions;
    doneFrames.push_back(engine().time().frame);
    if (onDone) onDone();
  }
  void update() override {
    if (onUpdate) {
      auto f = std::move(onUpdate);
      onUpdate = nullptr;
      f();
    }
  }

  int completions = 0;
  std::vector<std::uint64_t> doneFrames;
  std::function<void()> onDone;
  std::function<void()> onUpdate;  // runs once, in the next update
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    e.log().addSink([this](LogLevel l, const std::string& t) {
      if (l == LogLevel::Error) errors.push_back(t);
    });
  }

  void run(int n) {
    for (int i = 0; i < n; ++i) e.step(kDt, kDt);
  }
  // Runs frames until the given frame number has run.
  void runTo(std::uint64_t frame) {
    while (e.time().frame < frame) e.step(kDt, kDt);
  }

  Engine e;
  TweenRunner& runner = e.addSystem(std::make_unique<TweenRunner>());
  GameObject& o = e.scene().create("o");
  Steps& steps = o.add<Steps>();
  std::vector<std::string> errors;
};

}  // namespace bake::test
