// The frying station ("donutbaking"): the player switches the stove on, drags the three raw
// donuts one by one from the tray into the pan of oil, waits while they fry, then sweeps the
// spatula over each donut in turn to flip it to its fried side. After the third flip the spatula
// leaves and the Next button springs in.
//
// Three classes work together: the controller `bakingdonut` (on "Bakingdonut"), the drag
// `donutb_drag` that the controller hands to each donut in turn and then to the spatula "spoon",
// and the trigger `changeside` that the scene puts on "spoon" and that does the flips.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/engine.hpp"
#include "toolkit/drag_frame.hpp"

namespace bake {

class bakingdonut : public Component {
 public:
  std::string_view typeName() const override { return "bakingdonut"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps.
  void onbtn();      // the on switch: stove on, steam, the first donut offered
  void offbtn();     // the off switch: stove off, the steam stops
  void showspoon();  // the third donut is in the pan: the spatula comes after the frying
  void startbox();   // the spatula has arrived: it may be taken, the first flip area opens
  void shownext();   // the third donut is flipped: the spatula is taken away and flies off
  void shownext1();  // the spatula is gone: the Next button springs in
  void nextbtn();    // on to the decoration
};

// The drag of the donuts and of the spatula. The object's name picks its rules: a donut drops
// into its place in the pan as soon as it enters the pan, the spatula never drops; both go back
// to their rest when let go anywhere else.
class donutb_drag : public DragFrame {
 public:
  donutb_drag() {
    pressSound = "touch";
    releaseSound = "chun";
  }
  std::string_view typeName() const override { return "donutb_drag"; }

 protected:
  void pressRules() override;
  void dragRules(Vec2 position) override;
  void releaseRules() override;
  std::optional<Vec2> dropTarget() const override;
  std::optional<Vec2> tapTarget() const override;
};

// The spatula's flips. It reacts to the flip areas "box1" to "box3" (tagged "change") entering
// and leaving the spatula's trigger: an entry flips that area's donut and counts it, leaving the
// area with the count matching opens the next one.
class changeside : public Component {
 public:
  std::string_view typeName() const override { return "changeside"; }
  void triggerEnter(BoxCollider& other) override;
  void triggerExit(BoxCollider& other) override;
};

}  // namespace bake
