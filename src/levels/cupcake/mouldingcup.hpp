// The cup moulding station ("mouldingcup"): a bowl of cupcake batter stands on the left, a tray
// of six paper cups on the right. The player carries the empty spoon into the bowl, where it
// scoops by itself and lifts out; then carries the full spoon over the cups, where it glides above
// the next empty cup, tips and pours. Six scoops and six pours fill the six cups; the spoon leaves
// and the Next button springs in. "Arrow" points the way to the bowl, "Arrow1" the way to the cups.
//
// Scene objects: "Mouldingcup" (this controller), "spoon" with its batter "smaterial" (whose
// sprite animator's default clip is the pour) and its front rim "spoonf", the cups' batter
// "band1" to "band6", "Arrow", "Arrow1", "Next" (sending nextbtn), the sound sources "touch",
// "chun", "amazing", "rbest", "hurrah", and the emitters "green", "blue", "red", "yellow".
//
// GameManager::mcount counts the scoops (the cup the next pour fills) and GameManager::spoonbool
// says whether the spoon holds batter; the spoon's drag reads it to know where it may go.
//
// The spoon's pictures share one frame (tools/art/cupcake_moulding_art.py): the pour frames draw
// the running batter turned back by the spoon's tilt, so it falls straight into the cup, and the
// pour clip ends on the full-spoon picture, hidden by then. The back row of cups stands lower
// than the spoon pouring into the front row hangs, so the back row's pours use clips of their own
// ("pour_far") in which the batter falls further.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "toolkit/drag_frame.hpp"

namespace bake {

class mouldingcup : public Component {
 public:
  std::string_view typeName() const override { return "mouldingcup"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // The scoop.
  void showspoon();  // the empty spoon is in the bowl: it dips
  void shows();      // it has dipped: it holds batter, tips back and lifts out
  void adddrag();    // it is out of the bowl: one more scoop counted, it may be carried
  // The pour into cup GameManager::mcount.
  void workspoon();  // the full spoon is over the cups: the cups' arrow goes; the spoon glides
                     // above the cup and tips
  void chalani();    // it has tipped: the batter runs
  void shows1();     // the cup is full: cheer; the spoon tips back and returns (or, after the
                     // sixth cup, the end begins)
  void adddrag1();   // the empty spoon is back: it may be carried to the bowl again
  // The end.
  void finalstep();  // the spoon leaves to the right
  void shownext();   // the spoon is gone: Next springs in
  void nextbtn();    // Next is tapped: on to the baking
  // Moves the guide arrow "Arrow1" to (pX, pY), where it bobs.
  void downArrow(float pX, float pY);
};

// The spoon's drag. An empty spoon drops into the bowl, a full one over the cups, each as soon as
// it enters its area (GameManager::spoonbool, read on every drag frame, says which); let go
// anywhere else, it goes back to its rest at once, full or not. The rules apply to the object
// named "spoon"; the areas are the rows of a table in the source file.
class spoon_drag : public DragFrame {
 public:
  std::string_view typeName() const override { return "spoon_drag"; }
  void awake() override;

  // What a drop in each area does (the rows of the table name one of these): the drag ends,
  // taking the spoon's collider with it unless told to keep it, and the controller takes over.
  void intoBowl(bool keepCollider);
  void overCups(bool keepCollider);

 protected:
  void pressRules() override;
  void dragRules(Vec2 p) override;
  void releaseRules() override;
  std::optional<Vec2> dropTarget() const override;
};

// A trigger written for the spoon: meeting a collider tagged "bmaterial" fills the spoon and opens
// the next cup's collider; meeting a collider tagged "cupmaterial" (a cup's batter layer) empties
// it into that cup. It counts scoops in GameManager::mcount as the controller's adddrag does, so
// a scene gives it to a spoon only where no scoop is counted twice. The station's own spoon does
// not carry it.
class spoonmaterial : public Component {
 public:
  std::string_view typeName() const override { return "spoonmaterial"; }
  void configure(Fields& f) override;
  void triggerEnter(BoxCollider& other) override;
  void triggerExit(BoxCollider& other) override;

  // Tag names a scene may set; the rules compare the literal tags "bmaterial" and "cupmaterial".
  std::string bmaterial = "bmaterial";
  std::string cupmaterial = "cupmaterial";
};

}  // namespace bake
