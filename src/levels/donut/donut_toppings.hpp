// What each decoration choice of the donut means: the number a choice button sends, the value
// kept in the shared game state, and the picture the donut's layer switches to. The decoration
// station writes these choices; the shop shows its donuts with the same pictures later, so both
// read them from here.
#pragma once

#include <array>

#include "levels/common/topping_choice.hpp"

namespace bake {

using ToppingTable = std::array<ToppingChoice, 4>;

inline constexpr ToppingTable kDonutSauces{{
    {1, 1, "yelow"},   // vanilla glaze
    {2, 2, "Pink"},    // strawberry glaze
    {3, 3, "orange"},  // orange glaze
    {4, 4, "S"},       // chocolate glaze
}};

inline constexpr ToppingTable kDonutSprinkles{{
    {1, 1, "1"}, {2, 2, "2"}, {3, 3, "3"}, {4, 4, "6"},  // the fourth pattern's picture is "6"
}};

inline constexpr const ToppingTable& kDonutFruits = kFruitToppings;

}  // namespace bake
