// The first station of level 1: the donut batter. Salt, milk, flour, an egg, sugar and melted
// butter come to the mixing bowl one after another; each is dragged in (`donut_drag`) and poured
// with tweens, sounds and bursts while the heap in the bowl grows. Then the beater is dragged in
// and tapped: it whirrs for ten seconds while the heap fades into smooth batter, flies away, and
// the Next button springs in to load "fridgescene".
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class donutmixing : public Component {
 public:
  std::string_view typeName() const override { return "donutmixing"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps, in the order of play.
  void saltwork();
  void addmilk();
  void addmilk1();
  void milkwork();
  void addbotel();
  void stopmsound();
  void addflour();
  void flourwork();
  void startegg();
  void startegg1();
  void eggbtn();
  void eggwork();
  void andaanimation();
  void sugarwork();
  void sugarparticals();
  void butterwork();
  void chalbutter();
  void stopanim();
  void onbtn();
  void betarstart();
  void showlayer();
  void recursive();
  void shownext();
  void nextbtn();
  // Reached by no step of the scene; kept for scene content that wants them.
  void addflour1();
  void betardrag();

  int count = 0;  // beating steps done

  static constexpr int kBeatingSteps = 100;
  static constexpr float kBeatingStepSeconds = 0.1f;
};

}  // namespace bake
