// What each decoration choice of the cupcake means: the number a choice button sends, the value
// kept in the shared game state (saucel, fruitl, sprinklel), and the picture the cupcake's layer
// switches to. The decoration station writes these choices; the shop dresses its cups with the
// same pictures later, so both read them from here.
#pragma once

#include <array>

#include "levels/common/topping_choice.hpp"

namespace bake {

// Seven creams over the two cream bars: four piped swirls, then three twisted soft-serves.
inline constexpr std::array<ToppingChoice, 7> kCupSauces{{
    {1, 1, "green"},     // mint swirl
    {2, 2, "pink"},      // strawberry swirl
    {3, 3, "purple"},    // grape swirl
    {4, 4, "yellow"},    // lemon swirl
    {5, 5, "green 1"},   // mint and vanilla soft-serve
    {6, 6, "pink 1"},    // strawberry and vanilla soft-serve
    {7, 7, "purple 1"},  // grape and vanilla soft-serve
}};

// The same fruit pictures as the donut's.
inline constexpr const std::array<ToppingChoice, 4>& kCupFruits = kFruitToppings;

inline constexpr std::array<ToppingChoice, 4> kCupSprinkles{{
    {1, 1, "sprinkle (1)"},
    {2, 2, "sprinkle (2)"},
    {3, 3, "sprinkle (5)"},  // the third pattern's picture is "sprinkle (5)"
    {4, 4, "sprinkle (4)"},
}};

}  // namespace bake
