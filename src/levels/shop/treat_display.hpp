// The shop's treats wear what the child chose in levels 1 and 2: three cups and three donuts,
// each a body sprite plus a cream (or sauce), a fruit and a sprinkle layer found by name. Both
// shop controllers dress them when their scene starts; only the layers' pictures change, never
// their colour, place, order or visibility. A kind never chosen in this run (0) or a value outside
// its table leaves that kind's layers as the scene gives them.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "levels/common/topping_choice.hpp"
#include "platform/core/scene.hpp"

namespace bake {

class GameManager;

// One kind of layer on the three treats of a kind: the choice field that says which picture, the
// table that names it, and the three layer objects in the order they are dressed.
struct LayerKind {
  int GameManager::*field;
  std::span<const ToppingChoice> table;
  std::array<std::string_view, 3> layers;
};

// The cups' kinds in the order they are dressed: fruit, cream, sprinkles.
std::span<const LayerKind> cupLayerKinds();
// The donuts' kinds in the order they are dressed: sauce, fruit, sprinkles.
std::span<const LayerKind> donutLayerKinds();

// Dresses the three cups ("cone".., "fruitz".., "sprinklez"..) and the three donuts ("sauced1"..,
// "fruitzd1"..,"sprinklezd1"..) from the shared game state. A missing layer object stops the step
// there, like any failed lookup.
void changecups(Scene& scene);
void changedonut(Scene& scene);

}  // namespace bake
