// The first station of level 2: the cupcake batter, the donut batter's twin. Salt, milk, a
// bottle, flour and an egg go into the bowl (`mixing_drag`), then the beater slides in, is
// dragged into the bowl and tapped, and beats the batter; Next loads "mouldingcup". The shared
// steps and the recipe's differences are in levels/common/batter_station.hpp; the bottle and the
// beater's late arrival are its own.
#pragma once

#include "levels/common/batter_station.hpp"
#include "levels/common/mixing_ingredient_drag.hpp"

namespace bake {

class cupmixing : public BatterStation {
 public:
  cupmixing() : BatterStation(kCupBatter) {}
  std::string_view typeName() const override { return "cupmixing"; }
  bool receive(std::string_view name, std::optional<int> arg) override;
  void addDrag(GameObject& ingredient) override { ingredient.add<mixing_drag>(); }

  // The milk has left: the bottle is next.
  void addbotel1();
  void bottelwork();
  // The egg is in: the beater slides in and can be dragged once it has arrived.
  void andaanimation();
};

}  // namespace bake
