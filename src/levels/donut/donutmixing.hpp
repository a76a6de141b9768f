// The first station of level 1: the donut batter. Salt, milk, flour, an egg, sugar and melted
// butter come to the mixing bowl one after another; each is dragged in (`donut_drag`) and poured
// with tweens, sounds and bursts while the heap in the bowl grows. Then the beater is dragged in
// and tapped: it whirrs for ten seconds while the heap fades into smooth batter, flies away, and
// the Next button springs in to load "fridgescene". The steps it shares with the cupcake batter
// are in batter_station.hpp; the sugar and the butter are its own.
#pragma once

#include "levels/common/batter_station.hpp"
#include "levels/common/mixing_ingredient_drag.hpp"

namespace bake {

class donutmixing : public BatterStation {
 public:
  donutmixing() : BatterStation(kDonutBatter) {}
  std::string_view typeName() const override { return "donutmixing"; }
  bool receive(std::string_view name, std::optional<int> arg) override;
  void addDrag(GameObject& ingredient) override { ingredient.add<donut_drag>(); }

  // The egg is in: the sugar comes next.
  void andaanimation();
  void sugarwork();
  void sugarparticals();
  void butterwork();
  void chalbutter();
  void stopanim();
};

}  // namespace bake
