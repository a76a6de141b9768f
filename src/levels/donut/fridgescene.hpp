// The fridge station: the bowl of donut dough stands on the table beside a closed fridge. The
// player taps the door open, drags the bowl onto the shelf, taps the door shut and watches the
// clock run down while the dough chills; then opens the door again, carries the chilled bowl back
// to the table, and the Next button springs in. Two guide arrows ("Arrow", "Arrow1") show where
// to tap or drag.
//
// Scene objects: "FridgeScene" (this controller), "bowl" with "material", "frost", "bfront" and
// "mist" (the frost and the mist show once the dough is chilled),
// "closedoor" and "opendoor" (touch buttons sending closebtn and openbtn), "clock" with its hands
// "large" and "small", "Arrow", "Arrow1", "Next" (sending nextbtn), the sound sources "click",
// "chun", "amazing", "rbest", "didit", "clocksound", and the emitters "yellow", "green", "blue",
// "thanda".
//
// The frost and the mist are children of the bowl, sorted with it, so they travel and layer with
// it; tools/art/bowl_steps_art.py draws them. A door opened while the clock is still on its way
// out puts the clock away at once, so it never hides the bowl.
#pragma once

#include "platform/core/engine.hpp"
#include "toolkit/drag_frame.hpp"

namespace bake {

class fridgescene : public Component {
 public:
  std::string_view typeName() const override { return "fridgescene"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps, in the order of play.
  void closebtn();   // the closed door is tapped: the fridge opens
  void setbowl();    // the bowl was dropped into the fridge: it rises onto the shelf
  void openbtn();    // the open door is tapped: the fridge shuts and the clock slides in
  void clockwork();  // the clock is in: its hands start turning
  void timeup();     // the long hand has done its turn: the dough is chilled
  void showindi();   // the clock has slid away (or the door opened first): the arrow points at
                     // the door, over the bowl
  void shownext();   // the chilled bowl is back on the table: Next springs in
  void nextbtn();    // Next is tapped: on to the cutting station
  // Moves the guide arrow "Arrow" to (pX, pY), where it bobs.
  void downArrow(float pX, float pY);

 private:
  bool clockParked_ = false;  // the clock has left the fridge after the chilling
  bool bowlServed_ = false;   // the chilled bowl is back on the table: the bowl is done with
};

// The bowl's drag. What the bowl does when pressed, dragged into a drop area, and released depends
// on whether the dough is chilled yet (GameManager::bakeddonet, read at every pointer event);
// the rules for each state are one row of a table in the source file.
class fridge_drag : public DragFrame {
 public:
  std::string_view typeName() const override { return "fridge_drag"; }
  void awake() override;

  // What a drop in each state does (the rows of the table name one of these): the drag ends,
  // taking the object's collider with it unless told to keep it, and the controller takes over.
  void intoFridge(bool keepCollider);
  void ontoTable(bool keepCollider);

 protected:
  void pressRules() override;
  void dragRules(Vec2 p) override;
  void releaseRules() override;
  std::optional<Vec2> dropTarget() const override;
};

}  // namespace bake
