// What each decoration choice of the donut means: the number a choice button sends, the value
// kept in the shared game state, and the picture the donut's layer switches to. The decoration
// station writes these choices; the shop shows its donuts with the same pictures later, so both
// read them from here.
#pragma once

#include <array>
#include <string_view>

namespace bake {

struct ToppingChoice {
  int number;               // sent by the choice button
  int stored;               // kept in GameManager (sauceld, sprinkleld or fruitld)
  std::string_view sprite;  // catalogue name of the layer picture
};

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

inline constexpr ToppingTable kDonutFruits{{
    {1, 1, "fruits (1)"},
    {2, 2, "fruits (2)"},
    {3, 3, "fruits (3)"},
    {4, 4, "fruits (4)"},
}};

// The row for choice number n, or nullptr when no choice has that number.
constexpr const ToppingChoice* findTopping(const ToppingTable& table, int n) {
  for (const ToppingChoice& row : table)
    if (row.number == n) return &row;
  return nullptr;
}

// The row whose stored value is v (what the shop reads back), or nullptr for 0 (nothing chosen)
// and any other value outside the table.
constexpr const ToppingChoice* findStoredTopping(const ToppingTable& table, int v) {
  for (const ToppingChoice& row : table)
    if (row.stored == v) return &row;
  return nullptr;
}

}  // namespace bake
