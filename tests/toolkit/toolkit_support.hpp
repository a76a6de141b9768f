// Shared pieces of the toolkit tests: the fixture scenes, a target component that records the
// messages it receives, and small helpers to watch a value over time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "support/test_player.hpp"

namespace bake::test {

inline std::filesystem::path toolkitFixture(const std::string& name) {
  return fixtureFolder().parent_path() / "toolkit" / "fixtures" / (name + ".json");
}

// One message as the target received it.
struct Received {
  std::string name;
  std::optional<int> arg;
  std::uint64_t frame = 0;
};

// A button target: records "down", "up", "step1" and "step1(int)", and has three steps that act
// on the scene: "hideButton" (switches "selfOffBtn" off), "disableButton" (disables the touch
// button of "disableBtn") and "noop".
class Recorder : public Component {
 public:
  std::string_view typeName() const override { return "Recorder"; }
  bool receive(std::string_view name, std::optional<int> arg) override;

  std::vector<Received> got;
  int count(std::string_view name) const;
  std::vector<std::string> names() const;
};

// Loads a toolkit fixture into a player that knows the Recorder.
inline void registerTestTypes(TestPlayer& p) {
  p.registry().add<Recorder>("Recorder");
}

// Runs `seconds` of frames and returns f() after each one, with the game time it was taken at.
struct Sample {
  double t = 0.0;
  float v = 0.0f;
};
std::vector<Sample> watch(TestPlayer& p, double seconds, const std::function<float()>& f);

// The sample whose value is nearest `value`, searched between two times.
Sample nearest(const std::vector<Sample>& s, float value, double from, double to);
// The sample taken nearest the time t.
Sample at(const std::vector<Sample>& s, double t);
float minOf(const std::vector<Sample>& s);
float maxOf(const std::vector<Sample>& s);

// An angle brought into (-180, 180].
inline float wrapDegrees(float a) {
  float r = std::fmod(a, 360.0f);
  if (r <= -180.0f) r += 360.0f;
  if (r > 180.0f) r -= 360.0f;
  return r;
}

}  // namespace bake::test
