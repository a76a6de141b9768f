// The loading panel's bar: it fills from empty to full in about 3.3 s of game time, then the
// scene's interstitial ad is shown and the carrying controller does what its scene needs (the main
// menu loads the level selection; the stations hide the panel). The main menu, donut cutting and
// cupcake baking each carry one and run step() in their per-frame step.
#pragma once

#include "platform/core/fields.hpp"
#include "platform/core/game_object.hpp"

namespace bake {

class LoadingBar {
 public:
  GameObject* Loading = nullptr;  // the panel (background, bar, "tload" and "text")
  GameObject* fill = nullptr;     // carries the clipped sprite of the bar's fill
  bool isok = false;              // the bar is filling

  // Reads the "Loading" and "fill" references of the carrying controller.
  void configure(Fields& f);
  // Scene start: the bar is empty.
  void empty();
  // Shows the panel and starts (or keeps) the fill.
  void begin();
  // One frame of the bar. Returns true in the frame the fill ends, after the interstitial of
  // `placement` has been shown.
  bool step(Engine& engine, int placement);

  static constexpr float kFillRate = 0.3f;  // of the bar's length per second of game time

 private:
  bool effectsAdded_ = false;
};

}  // namespace bake
