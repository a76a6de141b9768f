// One decoration choice of a treat, as both decoration stations and the shop read it: the number
// a choice button sends, the value kept in the shared game state, and the picture the treat's
// layer switches to. Each kind of topping is a table of these rows (see
// levels/donut/donut_toppings.hpp and levels/cupcake/cupcake_toppings.hpp).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace bake {

struct ToppingChoice {
  int number;               // sent by the choice button
  int stored;               // kept in GameManager
  std::string_view sprite;  // catalogue name of the layer picture
};

// The fruits are one set for both treats: the same four groups sit on a donut or on a cupcake.
inline constexpr std::array<ToppingChoice, 4> kFruitToppings{{
    {1, 1, "fruits (1)"},  // strawberries
    {2, 2, "fruits (2)"},  // cherries
    {3, 3, "fruits (3)"},  // blueberries
    {4, 4, "fruits (4)"},  // kiwi slices
}};

// The row for choice number n, or nullptr when no choice has that number.
constexpr const ToppingChoice* findTopping(std::span<const ToppingChoice> table, int n) {
  for (const ToppingChoice& row : table)
    if (row.number == n) return &row;
  return nullptr;
}

// The row whose stored value is v (what the shop reads back), or nullptr for 0 (nothing chosen)
// and any other value outside the table.
constexpr const ToppingChoice* findStoredTopping(std::span<const ToppingChoice> table, int v) {
  for (const ToppingChoice& row : table)
    if (row.stored == v) return &row;
  return nullptr;
}

}  // namespace bake
