/*
 * Implements the message recorder that the button tests aim their buttons at, and the helpers that
 * sample a value frame by frame and search the samples.
 */
#include "toolkit_support.hpp"

#include <algorithm>

#include "toolkit/touch_button.hpp"

namespace bake::test {

bool Recorder::receive(std::string_view name, std::optional<int> arg) {
  const std::uint64_t frame = engine().time().frame;
  if (name == "down" || name == "up" || name == "step1" || name == "noop") {
    got.push_back({std::string(name), arg, frame});
    return true;
  }
  // The message is stored before the button is switched off, so the record is there even though
  // this call ends the sender's press from inside its own send.
  if (name == "hideButton") {
    got.push_back({std::string(name), arg, frame});
    scene().require("selfOffBtn").setActive(false);
    return true;
  }
  if (name == "disableButton") {
    got.push_back({std::string(name), arg, frame});
    scene().require<TouchButton>("disableBtn").setEnabled(false);
    return true;
  }
  return false;
}

int Recorder::count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(got.begin(), got.end(), [&](const Received& r) { return r.name == name; }));
}

std::vector<std::string> Recorder::names() const {
  std::vector<std::string> out;
  for (const auto& r : got) out.push_back(r.name);
  return out;
}

std::vector<Sample> watch(TestPlayer& p, double seconds, const std::function<float()>& f) {
  std::vector<Sample> out;
  const double start = p.engine().time().game;
  // The 1e-6 absorbs rounding in the summed frame times: ten frames of 0.1 s add up to just under
  // 1.0, and without it a one-second watch could run an eleventh frame.
  while (p.engine().time().game - start + 1e-6 < seconds) {
    p.frame();
    out.push_back({p.engine().time().game - start, f()});
  }
  return out;
}

Sample nearest(const std::vector<Sample>& s, float value, double from, double to) {
  // Both ends of the window count, and the earlier sample wins a tie. With nothing in the window
  // the calling test fails and gets a zero sample back.
  Sample best{};
  bool any = false;
  for (const Sample& x : s) {
    if (x.t < from || x.t > to) continue;
    if (!any || std::fabs(x.v - value) < std::fabs(best.v - value)) best = x;
    any = true;
  }
  EXPECT_TRUE(any) << "no sample between " << from << " and " << to;
  return best;
}

Sample at(const std::vector<Sample>& s, double t) {
  Sample best{};
  // The first sample is taken whatever its distance, so the zero default never competes; it is
  // returned only for an empty list.
  for (const Sample& x : s)
    if (std::fabs(x.t - t) < std::fabs(best.t - t) || &x == &s.front()) best = x;
  return best;
}

float minOf(const std::vector<Sample>& s) {
  // Starting from the first sample, not from 0, keeps the result right when all values are above
  // 0.
  float m = s.empty() ? 0.0f : s.front().v;
  for (const Sample& x : s) m = std::min(m, x.v);
  return m;
}

float maxOf(const std::vector<Sample>& s) {
  float m = s.empty() ? 0.0f : s.front().v;
  for (const Sample& x : s) m = std::max(m, x.v);
  return m;
}

}  // namespace bake::test
