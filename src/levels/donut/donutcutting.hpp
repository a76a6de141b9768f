// The cutting station. The scene opens behind the loading panel; the child drags the bowl of
// chilled dough onto the board, the bowl tips and the dough pours out into a sheet while the
// pouring sound and animation play, and the empty bowl flies off. The cutter slides in; the child
// drags it onto the dough three times, and each time it presses a donut out at the next spot and
// goes back to its place. After the third donut the cutter leaves and the Next button springs in.
//
// Scene objects: "DonutCutting" (this controller), "bowl" with its child "material", "baked",
// "layerani", "cutter", "donut1".."donut3", "Arrow", "Arrow1", "Next", the sounds "click", "chun",
// "rbest", "pouring", "amazing", "hurrah", "nicework", the emitters "purple", "green", "red",
// "d1", "d2", and the loading panel with "tload" and "text".
#pragma once

#include <array>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "shell/loading_bar.hpp"
#include "toolkit/drag_frame.hpp"

namespace bake {

class donutcutting : public Component {
 public:
  std::string_view typeName() const override { return "donutcutting"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps.
  void bowlwork();
  void playani();
  void stopsound();
  void stopani();
  // Moves the cutter over the spot (x, y), presses it down to (x1, y1) and brings it back to its
  // rest at (x2, y2). Called by the cutter's drag when it is dropped on the dough.
  void cutterwork(float x, float y, float x1, float y1, float x2, float y2);
  void showdonut();
  void adddrag();
  void shownext();
  void nextbtn();

  LoadingBar bar;  // Loading, fill and isok

  static constexpr int kDonuts = 3;  // cuts in one pass
};

// The drag of the bowl and of the cutter. What it does at the press, on each drag frame and at
// the release depends on the name of the object that carries it (see `rulesFor`).
class dcutdrag : public DragFrame {
 public:
  dcutdrag();
  std::string_view typeName() const override { return "dcutdrag"; }

  // One row per draggable object of the scene.
  struct Rules {
    std::string_view object;
    // Where the object is dropped (world coordinates, strict bounds) and where it goes back to
    // when it is let go elsewhere (local position).
    DropArea area;
    Vec2 rest;
    // The arrow that points at the object: hidden while it is held, shown again when it is let
    // go outside the area; empty for none.
    std::string_view restArrow;
    // Whether the object's tweens (its pulse) pause while it is held and resume when it is let go
    // outside the area.
    bool holdsTweens;
    // What the drop does once the drag component is gone.
    void (*dropped)(dcutdrag&);
  };
  static const std::array<Rules, 2> kRules;
  std::optional<Vec2> dropTarget() const override;
  // The row of that object, or null: an object without a row only follows the finger.
  static const Rules* rulesFor(std::string_view objectName);

  // One row per cut, chosen by the number of donuts cut so far.
  struct Cut {
    std::string_view log;
    Vec2 over;     // the cutter glides over the spot
    Vec2 pressed;  // and presses down there
    Vec2 rest;     // then goes back to its place
  };
  static const std::array<Cut, donutcutting::kDonuts> kCuts;

 protected:
  void pressRules() override;
  void dragRules(Vec2 position) override;
  void releaseRules() override;

 private:
  const Rules* rules() const;
  static void bowlDropped(dcutdrag& drag);
  static void cutterDropped(dcutdrag& drag);
};

}  // namespace bake
