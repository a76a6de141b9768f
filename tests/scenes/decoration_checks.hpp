// What the two decoration stations' tests share: a kind of choice as the child sees it, and a
// fixture with the child's moves (open a bar, pick a choice) and what they show.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {

// The bar button that opens a bar, the bar, the name of its choice buttons (name + number, e.g.
// "cream5"), the layer on each treat, the praise sound (none: null) and burst a choice plays, and
// the shared-state field it writes.
struct DecorationKind {
  const char* label;
  const char* barButton;
  const char* bar;
  const char* choice;
  const char* layers[2];
  const char* sound;
  const char* burst;
  int GameManager::*stored;
};

class DecorationStation : public StationTest {
 protected:
  // The station's controller object and its bars.
  DecorationStation(std::string controller, std::vector<std::string> bars)
      : controller_(std::move(controller)), bars_(std::move(bars)) {}

  bool pressChoice(const DecorationKind& k, int n) { return press(k.choice + std::to_string(n)); }
  // Opens the kind's bar and picks choice n, as the child does.
  void decorate(const DecorationKind& k, int n) {
    ASSERT_TRUE(press(k.barButton));
    ASSERT_TRUE(p.object(k.bar)->activeInHierarchy()) << k.bar;
    ASSERT_TRUE(pressChoice(k, n));
  }

  // A hurried child's taps on one button: one, and again 0.1, 0.4 and 0.8 s after it (the first
  // of them while the button still plays its press).
  void mash(const std::string& button) {
    ASSERT_TRUE(p.tap(button));
    double waited = 0.0;
    for (double t : {0.1, 0.4, 0.8}) {
      p.wait(t - waited);
      waited = t;
      ASSERT_TRUE(p.tap(button));
    }
    p.wait(0.3);
  }
  // The rotations the object shows over the next second.
  std::pair<float, float> rockRange(const std::string& name) {
    std::pair<float, float> r{p.object(name)->rotation(), p.object(name)->rotation()};
    for (int i = 0; i < 60; ++i) {
      p.frame();
      r.first = std::min(r.first, p.object(name)->rotation());
      r.second = std::max(r.second, p.object(name)->rotation());
    }
    return r;
  }
  bool pulsing(const std::string& name) {
    const float s0 = p.object(name)->localScale().x;
    p.wait(0.2);
    return p.object(name)->localScale().x != s0;
  }
  bool rocking(const std::string& name) {
    const float r0 = p.object(name)->rotation();
    p.wait(0.2);
    return p.object(name)->rotation() != r0;
  }
  // Scale tweens running (not paused) on the object. A pulse added again while the button is near
  // its peak swings between almost equal sizes, so the tween, not the sight of it, tells whether
  // the pulse was handed on again.
  int runningPulses(const std::string& name) {
    int n = 0;
    for (const Tween* t : p.engine().system<TweenRunner>().tweensOf(*p.object(name)))
      n += t->kind == TweenKind::Scale && !t->paused && !t->finished;
    return n;
  }
  std::vector<std::string> openBars() {
    std::vector<std::string> out;
    for (const std::string& b : bars_)
      if (p.object(b)->activeInHierarchy()) out.push_back(b);
    return out;
  }
  std::string spriteOf(const std::string& name) { return p.object(name)->require<Sprite>().sprite; }
  bool soundSince(std::size_t mark, const std::string& clip) { return soundedSince(p, mark, clip); }
  // Sends a step straight to the controller, as no button of the scene can.
  void send(const std::string& step, int n) {
    ASSERT_TRUE(p.engine().send(*p.find(controller_), step, n));
  }
  // The Next button flies in half a second after the choice made at game time `chosen`, for
  // one second, with an elastic overshoot, to (1.7, 0.54), and pulses there.
  void expectNextFliesIn(double chosen) {
    p.wait(0.1);
    const float startX = where(p, "Next").x;
    p.wait(0.45 - (p.engine().time().game - chosen));
    EXPECT_FLOAT_EQ(where(p, "Next").x, startX) << "moved before its delay was over";
    float leftmost = startX;
    while (p.engine().time().game - chosen < 1.45) {
      p.frame();
      leftmost = std::min(leftmost, where(p, "Next").x);
    }
    EXPECT_LT(leftmost, 1.7f - 0.1f);
    p.wait(0.1);
    EXPECT_TRUE(at(p, "Next", 1.7f, 0.54f, 1e-3f));
  }
  void expectNoErrors() {
    EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
  }

 private:
  std::string controller_;
  std::vector<std::string> bars_;
};

}  // namespace bake
