/*
 * Puts a sum on a panel and holds back a callback until the right button is pressed. ask() passes
 * the callback to open(), which fills the texts, shows the panel and stores it in pass_. An
 * answer, the close step, the back key or the end of the scene then takes it out again. open_
 * guards each of these ways, so a question ends once and a late press does nothing.
 */
#include "shell/parental_gate.hpp"

#include <string>
#include <utility>

#include "platform/render/text_mesh.hpp"

namespace bake {

namespace {

constexpr const char* kGateObject = "Gate";
constexpr int kSmallest = 5;
constexpr int kLargest = 9;

}  // namespace

GateQuestion makeGateQuestion(Random& dice) {
  GateQuestion q;
  q.a = dice.range(kSmallest, kLargest + 1);
  q.b = dice.range(kSmallest, kLargest + 1);
  // Two of the four near misses, drawn without repeating.
  std::array<int, 4> misses{-2, -1, 1, 2};
  // A partial shuffle: the second draw starts at slot 1, so it cannot pick the first miss again.
  // Draws of 2 and 3 put 1 and 2 in front; with a sum of 12 and right = 1 the buttons read 13, 12,
  // 14.
  const int first = dice.range(0, 4);
  std::swap(misses[0], misses[first]);
  const int second = dice.range(1, 4);
  std::swap(misses[1], misses[second]);
  q.right = dice.range(0, 3);
  int next = 0;
  for (int i = 0; i < 3; ++i) q.answers[i] = i == q.right ? q.sum() : q.sum() + misses[next++];
  return q;
}

void ParentalGate::configure(Fields& f) {
  f.object("panel", panel);
}

bool ParentalGate::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("gateanswer", &ParentalGate::gateanswer), step("gateclose", &ParentalGate::gateclose)});
}

bool ParentalGate::asked(const Engine& engine) {
  const auto* settings = engine.findService<GateSettings>();
  return !settings || settings->on;
}

void ParentalGate::ask(Scene& scene, std::function<void()> pass) {
  if (!asked(scene.engine())) {
    pass();
    return;
  }
  scene.require<ParentalGate>(kGateObject).open(std::move(pass));
}

namespace {
const ParentalGate* gateOf(Scene& scene) {
  GameObject* o = scene.find(kGateObject);
  return o ? o->get<ParentalGate>() : nullptr;
}
}  // namespace

bool ParentalGate::openIn(Scene& scene) {
  const ParentalGate* gate = gateOf(scene);
  return gate && gate->open_;
}

bool ParentalGate::holdsBackKey(Scene& scene) {
  const ParentalGate* gate = gateOf(scene);
  if (!gate) return false;
  // Frame 0 stands for never closed by the back key. The frame comparison covers a caller that
  // runs after update() has already cleared open_ on the same key press.
  return gate->open_ ||
         (gate->backClosedFrame_ != 0 && gate->backClosedFrame_ == scene.engine().time().frame);
}

TextMesh& ParentalGate::panelText(const std::string& name) const {
  GameObject* o = scene().findAny(name);
  // The name alone is not enough: an object of that name outside the panel is refused too.
  if (!o || !o->isDescendantOf(*panel))
    throw MissingObject("the grown-ups' question has no \"" + name + "\" on its panel");
  return o->require<TextMesh>();
}

void ParentalGate::open(std::function<void()> pass) {
  if (open_) return;
  if (!panel) throw MissingObject("the grown-ups' question has no panel");
  // Every text is found before anything shows: a panel missing one stays hidden, so its shade
  // never covers the scene without a question to answer.
  TextMesh& sum = panelText("gate_sum");
  std::array<TextMesh*, 3> numbers{};
  for (int i = 0; i < 3; ++i) numbers[i] = &panelText("gate_number" + std::to_string(i + 1));
  question_ = makeGateQuestion(engine().effectsRandom());
  sum.text = std::to_string(question_.a) + " + " + std::to_string(question_.b) + " = ?";
  for (int i = 0; i < 3; ++i) numbers[i]->text = std::to_string(question_.answers[i]);
  panel->setActive(true);
  open_ = true;
  pass_ = std::move(pass);
  engine().events().each([](EngineObserver& o) { o.onGate("open"); });
}

void ParentalGate::finish(const char* state) {
  open_ = false;
  if (panel) panel->setActive(false);
  engine().events().each([state](EngineObserver& o) { o.onGate(state); });
}

void ParentalGate::gateanswer(int button) {
  if (!open_) return;
  // The callback leaves pass_ and the question closes before it runs, so a callback that asks
  // again can open a new question without losing its own callback.
  std::function<void()> pass = std::move(pass_);
  pass_ = nullptr;
  // Buttons count from 1, right from 0.
  if (button - 1 != question_.right) {
    finish("closed");
    return;
  }
  finish("passed");
  if (pass) pass();
}

void ParentalGate::gateclose() {
  if (!open_) return;
  pass_ = nullptr;
  finish("closed");
}

// Drops the callback unrun and reports the end without finish(), which would touch the panel.
void ParentalGate::onDestroy() {
  if (!open_) return;
  open_ = false;
  pass_ = nullptr;
  engine().events().each([](EngineObserver& o) { o.onGate("closed"); });
}

void ParentalGate::update() {
  if (open_ && engine().input().backWentDown()) {
    gateclose();
    backClosedFrame_ = engine().time().frame;
  }
}

}  // namespace bake
