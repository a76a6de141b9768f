// The main menu's exit question. It waits parked off the right edge and slides to the centre when
// the back key goes down; Yes quits, No gives the menu its buttons back, Rate sends the dialog
// away (the menu's buttons stay off until back and No). A dialog on its way out answers no
// more taps: a hurried second tap on No must not switch the menu's buttons on again after Play
// has started the loading bar, nor quit the game.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class ExitDialog : public Component {
 public:
  // Whether the back key may open the dialog; one value for the whole run. The privacy notice
  // turns it off while it is open, and Play for the rest of the menu's visit.
  static bool exitcheck;

  // Whether the scene's dialog has been called in and not yet sent away.
  static bool shownIn(Scene& scene);

  std::string_view typeName() const override { return "ExitDialog"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  void BtnYes();
  void BtnNo();
  void BtnRate();

 private:
  void slideTo(float x);

  bool shown_ = false;
};

}  // namespace bake
