// The entry scene's controller: the cashier, title and buttons arrive, the ad service starts,
// the privacy notice (the grown-ups' corner) opens and closes, the rate button opens the store
// page, and Play fills the loading bar before the level selection loads. The notice and the store
// page both wait for the grown-ups' question to be answered (ParentalGate).
//
// One thing at a time: a button's step starts only while nothing it would clash with is under
// way (a press that began just before the question, the notice or the exit dialog opened starts
// nothing), and once Play has started the bar, every button and the back key stay dead until the
// level selection loads.
#pragma once

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "shell/loading_bar.hpp"

namespace bake {

class mainmenu : public Component {
 public:
  std::string_view typeName() const override { return "mainmenu"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps.
  void showtitle();
  void btnplay();
  void btnrate();
  void privacyBtn();
  void okBtn();

  std::string rateUsLink;                 // the application id for the store page
  GameObject* privacyBtnCheck = nullptr;  // the privacy notice panel
  LoadingBar bar;                         // Loading, fill and isok

 private:
  void openPrivacy();  // the notice's own step, once the grown-ups' question is answered
  // Whether nothing is under way: the bar is not filling, and the question, the notice and the
  // exit dialog are all closed.
  bool idle() const;
};

}  // namespace bake
