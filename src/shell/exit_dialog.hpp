// The main menu's exit question. It waits parked off the right edge and slides to the centre when
// the back key goes down; Yes quits, No gives the menu its buttons back, Rate sends the dialog
// away (the menu's buttons stay off until back and No) and asks the grown-ups' question, whose
// right answer opens the store page.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class ExitDialog : public Component {
 public:
  // Whether the back key may open the dialog; one value for the whole run. The privacy notice
  // turns it off while it is open.
  static bool exitcheck;

  std::string_view typeName() const override { return "ExitDialog"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  void BtnYes();
  void BtnNo();
  void BtnRate();

 private:
  void slideTo(float x);
};

}  // namespace bake
