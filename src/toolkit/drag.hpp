// The two generic drag components: the bare frame, and the frame with the ordering and drop test
// of a mixing ingredient.
#pragma once

#include "toolkit/drag_frame.hpp"

namespace bake {

// Follows the finger; no sounds, no rules.
class Drag : public DragFrame {
 public:
  std::string_view typeName() const override { return "Drag"; }
};

class DragMixIngredients : public DragFrame {
 public:
  std::string_view typeName() const override { return "DragMixIngredients"; }

  // Adds i to the sorting order of every sprite on the object and its active descendants.
  void changeOrder(int i);
  // Over the bowl (1.16 < x < 2.31, 0.67 < y < 2.55): hides "Arrow", removes this component and
  // the box collider, lowers the sorting orders by 50 and returns true. Otherwise changes nothing.
  bool doBasicCollison();

  static constexpr DropArea kBowl{1.16f, 2.31f, 0.67f, 2.55f};
};

}  // namespace bake
