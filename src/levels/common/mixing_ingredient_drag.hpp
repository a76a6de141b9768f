// The ingredients' drag at the two batter stations: `donut_drag` in "donutmixing" and
// `mixing_drag` in "cupmixing". The controller adds one to an ingredient when its turn comes; the
// child drags it to the mixing bowl, and as soon as the ingredient itself enters the bowl's drop
// area it is fixed there, loses its drag (and usually its box collider, so it takes no more
// touches) and the controller's step that pours it runs. Released anywhere else it jumps back to
// its rest place and may be dragged again.
//
// The rules are one table per component, one row per ingredient name (compared exactly): what a
// press pauses and raises, the drop area, what the drop does, and what a release puts back. An
// object in no row only follows the finger, with the sounds and the arrow of every press and
// release.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "toolkit/drag_frame.hpp"

namespace bake {

struct SortingChange {
  std::string_view object;  // a sprite of the scene
  int order = 0;
};

struct IngredientRule {
  std::string_view name;
  // Press: pause the ingredient's own tweens (its attention pulse) and raise sorting orders.
  bool pauseOnPress = false;
  std::span<const SortingChange> pressOrders;
  // Drop, in this order: hide "Arrow"; pause the ingredient's tweens (its pulse: every drop
  // stops its moves, whatever the row says); set it at a local place; remove the drag (and the box
  // collider unless kept); glide it to a world place; run the step.
  std::optional<DropArea> area;  // none: carried and released, never poured
  bool pauseOnDrop = false;
  std::optional<Vec2> placeAt;  // local
  bool keepsCollider = false;
  std::optional<Vec2> glideTo;  // world: after 0.1 s over 0.5 s, linear
  std::string_view step;        // the controller's step that pours it in
  // Release: resume the paused tweens, put sorting orders back, jump back to the rest place.
  bool resumeOnRelease = false;
  std::span<const SortingChange> releaseOrders;
  Vec2 rest;  // local
};

// Where the drop hands the ingredient over: the controller component `type` on the scene object
// `object`.
struct MixingStation {
  std::string_view object;
  std::string_view type;
};

class MixingIngredientDrag : public DragFrame {
 public:
  MixingIngredientDrag();

  // The rule of an ingredient name in this component's table, if it has one.
  const IngredientRule* ruleFor(std::string_view name) const;

 protected:
  virtual std::span<const IngredientRule> rules() const = 0;
  virtual MixingStation station() const = 0;

  void pressRules() override;
  void dragRules(Vec2 position) override;
  void releaseRules() override;
  std::optional<Vec2> dropTarget() const override;

 private:
  void dropInto(const IngredientRule& rule);
};

// "donutmixing": the donut batter's ingredients, handed to `donutmixing` on "Donutmixing".
class donut_drag : public MixingIngredientDrag {
 public:
  std::string_view typeName() const override { return "donut_drag"; }
  static std::span<const IngredientRule> table();

 protected:
  std::span<const IngredientRule> rules() const override { return table(); }
  MixingStation station() const override { return {"Donutmixing", "donutmixing"}; }
};

// "cupmixing": the cupcake batter's ingredients, handed to `cupmixing` on "Cupmixing". The same
// design with its own names and drop areas.
class mixing_drag : public MixingIngredientDrag {
 public:
  std::string_view typeName() const override { return "mixing_drag"; }
  static std::span<const IngredientRule> table();

 protected:
  std::span<const IngredientRule> rules() const override { return table(); }
  MixingStation station() const override { return {"Cupmixing", "cupmixing"}; }
};

}  // namespace bake
