// The grown-ups' question. Everything that leads out of the game (the store page) or into the
// grown-ups' corner asks it first: a sum of two numbers from 5 to 9, written large, with three
// big answer buttons, one right and two near misses. The right answer runs what was asked for;
// a wrong answer, the close button or the back key closes the question and nothing else happens.
// The trace shows each question: "open", then "passed" or "closed".
//
// The component sits on an always-active object ("Gate") and shows and hides its panel, which
// holds the sum ("gate_sum"), the answer buttons ("gate_answer1" to "gate_answer3", sending
// `gateanswer` with their number, each with its number's text "gate_number1" to "gate_number3")
// and the close button (sending `gateclose`). The panel's shade takes every press meant for what
// lies behind it. The numbers come from the effects' random numbers, so asking never changes what
// the shop's customers order.
#pragma once

#include <array>
#include <functional>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"

namespace bake {

class TextMesh;

// Whether the question is asked at all; --no-gate (kiosks, tests of the bare game) installs one
// switched off. Without this service it is asked.
struct GateSettings {
  bool on = true;
};

// One question: a + b, and the three answers as the buttons show them, left to right.
struct GateQuestion {
  int a = 0;
  int b = 0;
  std::array<int, 3> answers{};
  int right = 0;  // index of the right answer
  int sum() const { return a + b; }
};

// Two numbers from 5 to 9; the wrong answers are two different near misses (one or two away from
// the sum), and the right one sits on any of the three buttons.
GateQuestion makeGateQuestion(Random& dice);

class ParentalGate : public Component {
 public:
  std::string_view typeName() const override { return "ParentalGate"; }
  void configure(Fields& f) override;
  void update() override;
  // A question still open when its scene goes (the loading bar ended under it) closes with it.
  void onDestroy() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Asks the question and runs `pass` once the right answer is pressed. With the question
  // switched off, `pass` runs at once. A question already open stays as it is and `pass` is not
  // kept. The scene's gate is its "Gate" object; a scene without one opens nothing.
  static void ask(Scene& scene, std::function<void()> pass);
  // Whether the question is asked in this run (it is, unless switched off).
  static bool asked(const Engine& engine);
  // True while the question is open, and in the frame in which the back key closed it: the back
  // key is the question's then, and opens nothing else.
  static bool holdsBackKey(Scene& scene);
  // Whether the scene's question is open now.
  static bool openIn(Scene& scene);

  // Steps: an answer button's number (1 to 3), and the close button.
  void gateanswer(int button);
  void gateclose();

  bool isOpen() const { return open_; }
  const GateQuestion& question() const { return question_; }

  GameObject* panel = nullptr;

 private:
  void open(std::function<void()> pass);
  TextMesh& panelText(const std::string& name) const;
  // Hides the panel and tells the trace how the question ended.
  void finish(const char* state);

  bool open_ = false;
  std::uint64_t backClosedFrame_ = 0;
  GateQuestion question_;
  std::function<void()> pass_;
};

}  // namespace bake
