// The last station of the cupcake level: the child dresses the two baked cupcakes in three guided
// rounds (a cream from either of the two cream bars, then a fruit, then sprinkles). Every choice
// shows at once on both cupcakes and is kept in the shared game state for the shop. After the
// sprinkles the Next button flies in; it unlocks the shop level and returns to the level
// selection.
//
// Scene-file fields: "fruito", "sauce1o", "sauce2o", "sprinkleo", the four bar panels (object
// names). The bars are shown and hidden by activating them, so their choice buttons can be
// pressed only while their bar is up.
#pragma once

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"

namespace bake {

class cupdecoration : public Component {
 public:
  std::string_view typeName() const override { return "cupdecoration"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps, sent by the buttons of the scene.
  void changebar(int n);       // 1 fruit, 2 and 3 the cream bars, 4 sprinkles; others hide all
  void changesauce(int n);     // cream choice 1..7
  void changefruite(int n);    // fruit choice 1..4
  void changesprinkle(int n);  // sprinkle choice 1..4, then the Next button
  void shownext();
  void nextbtn();

  GameObject* fruito = nullptr;     // the fruit bar
  GameObject* sauce1o = nullptr;    // the first cream bar (the swirls)
  GameObject* sauce2o = nullptr;    // the second cream bar (the soft-serves)
  GameObject* sprinkleo = nullptr;  // the sprinkle bar
};

}  // namespace bake
