// Playing the grown-ups' question in scene tests: reading it off the screen and answering it as a
// grown-up (or a guessing child) would, and turning it off for tests of the bare game.
#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/text_mesh.hpp"
#include "shell/parental_gate.hpp"
#include "support/test_player.hpp"

namespace bake {

// The question off: the store page and the corner open at once, as with --no-gate.
inline void turnGateOff(TestPlayer& p) {
  p.engine().addService(std::make_shared<GateSettings>(GateSettings{false}));
}

// What the question shows: the sum written on it and the numbers on the three buttons.
struct ShownQuestion {
  int a = 0;
  int b = 0;
  std::vector<int> answers;
  // The button (1 to 3) that shows `value`; 0 when none does.
  int buttonShowing(int value) const {
    for (std::size_t i = 0; i < answers.size(); ++i)
      if (answers[i] == value) return static_cast<int>(i) + 1;
    return 0;
  }
};

inline std::string shownText(TestPlayer& p, const std::string& name) {
  GameObject* o = p.find(name);
  EXPECT_NE(o, nullptr) << name << " is not on the screen";
  const auto* t = o ? o->get<TextMesh>() : nullptr;
  return t ? t->text : std::string();
}

// Reads the open question as the screen shows it ("7 + 8 = ?" and the buttons' numbers).
inline std::optional<ShownQuestion> readGate(TestPlayer& p) {
  if (!p.find("gate")) return std::nullopt;
  ShownQuestion q;
  std::istringstream sum(shownText(p, "gate_sum"));
  char plus = 0, equals = 0;
  if (!(sum >> q.a >> plus >> q.b >> equals) || plus != '+' || equals != '=') return std::nullopt;
  for (int i = 1; i <= 3; ++i)
    q.answers.push_back(std::stoi(shownText(p, "gate_number" + std::to_string(i))));
  return q;
}

// Taps an answer (the right one, or a wrong one) on the open question and lets the button's press
// animation end. False when no question is open.
inline bool answerGate(TestPlayer& p, bool right = true) {
  const auto q = readGate(p);
  EXPECT_TRUE(q.has_value()) << "no grown-ups' question is open";
  if (!q) return false;
  int button = q->buttonShowing(q->a + q->b);
  if (!right) button = button % 3 + 1;
  const bool ok = p.tap("gate_answer" + std::to_string(button));
  p.wait(0.25);
  return ok;
}

// The states of the "gate" events since `mark`, in order.
inline std::vector<std::string> gateStatesSince(TestPlayer& p, std::size_t mark) {
  std::vector<std::string> out;
  for (const auto& e : p.since(mark))
    if (e["event"] == "gate") out.push_back(e["state"]);
  return out;
}

}  // namespace bake
