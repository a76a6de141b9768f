// What the two batter stations share: "donutmixing" (level 1) and "cupmixing" (level 2). Both
// pour salt, milk and flour into the mixing bowl, take an egg out of its box and crack it, then
// beat the batter with the beater for a hundred steps and bring in the Next button. The steps
// they have in common live here once; each station adds its own (the sugar and the butter of the
// donut, the bottle of the cupcake), and the few values in which the shared steps differ are the
// station's `BatterRecipe`, side by side in batter_station.cpp.
//
// Each pour shows a layer in the bowl ("saltlayer", "milklayer", the donut's "sugarlayer" and
// "butterlayer"): children of "bowl_back" in its picture frame, so they go wherever the bowl is
// laid out; tools/art/bowl_steps_art.py draws them.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/engine.hpp"

namespace bake {

struct BatterRecipe {
  std::string_view afterMilk;  // the step that runs when the milk bottle has left
  Vec2 heapAfterMilk;          // the scale the heap in the bowl grows to with each pour
  Vec2 heapAfterFlour;
  bool praiseWhenBeaten;  // "amazing" (and the arrow hidden) when the beating ends
  std::string_view nextScene;
  // What the bowl shows of the poured ingredients (the heap, the egg, and the layers each pour
  // shows: "saltlayer", "milklayer", the donut's "sugarlayer" and "butterlayer"); the beating
  // fades them out as the batter fades in.
  std::span<const std::string_view> inTheBowl;
  // How far the station's bowl opening lies from the donut kitchen's: the pours follow it.
  Vec2 pourShift;
};

// The donut and the cupcake recipes.
extern const BatterRecipe kDonutBatter;
extern const BatterRecipe kCupBatter;

class BatterStation : public Component {
 public:
  explicit BatterStation(const BatterRecipe& recipe) : recipe_(recipe) {}

  void start() override;
  void update() override;

  // Steps both stations have, in the order of play.
  void saltwork();
  void addmilk();
  void addmilk1();
  void milkwork();
  void addbotel();
  void stopmsound();
  void addflour();
  void flourwork();
  void startegg();
  void startegg1();
  void eggbtn();
  void eggwork();
  void addflour1();
  void betardrag();
  void onbtn();
  void betarstart();
  void showlayer();
  void recursive();
  void shownext();
  void nextbtn();

  int count = 0;  // beating steps done

  static constexpr int kBeatingSteps = 100;
  static constexpr float kBeatingStepSeconds = 0.1f;

 protected:
  // Runs the shared step of that name; false when there is none.
  bool receiveShared(std::string_view name, std::optional<int> arg);
  // Gives the object the station's ingredient drag (donut_drag or mixing_drag).
  virtual void addDrag(GameObject& ingredient) = 0;
  // The ingredient pulses and can be dragged.
  void offer(std::string_view ingredient);
  // Where the poured ingredients leave to, off the right of the table and of the widest window.
  static constexpr Vec2 kExit{10.6f, 0.7357849f};
  // Where the lids fly to.
  static constexpr Vec2 kLidExit{10.6f, 0.17357849f};
  static constexpr Vec2 kEggOffLeft{-11.0f, 0.6619343f};
  // Over the bowl, where the bottles and packs pour, and where the salt shakes.
  Vec2 overBowl() const { return Vec2{1.473721f, 0.7357849f} + recipe_.pourShift; }
  Vec2 saltOverBowl() const { return Vec2{1.473721f, 0.17357849f} + recipe_.pourShift; }

 private:
  const BatterRecipe& recipe_;
};

}  // namespace bake
