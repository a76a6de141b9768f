// The last station of the donut level: the child dresses the two fried donuts in three guided
// rounds (a glaze, then sprinkles, then a fruit), each picked from a bar of four choice buttons.
// Every choice shows at once on both donuts and is kept in the shared game state for the shop.
// After the fruit the Next button flies in; it unlocks the cupcake level and returns to the level
// selection.
//
// Scene-file fields: "fruito", "sauceo", "sprinklo", the three bar panels (object names). The
// bars are shown and hidden by activating them, so their choice buttons can be found and pressed
// only while their bar is up.
#pragma once

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"

namespace bake {

class donutdecoration : public Component {
 public:
  std::string_view typeName() const override { return "donutdecoration"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps, sent by the buttons of the scene.
  void changebar(int n);       // 1 fruit, 2 sauce, 3 sprinkles; any other number hides them all
  void changesauce(int n);     // sauce choice 1..4
  void changesprinkle(int n);  // sprinkle choice 1..4
  void changefruite(int n);    // fruit choice 1..4, then the Next button
  void shownext();
  void nextbtn();

  GameObject* fruito = nullptr;    // the fruit bar
  GameObject* sauceo = nullptr;    // the sauce bar
  GameObject* sprinklo = nullptr;  // the sprinkle bar
};

}  // namespace bake
