/*
 * Applies one table row to each dragged ingredient, found by the object's name. A press can pause
 * and raise it, each move checks the drop area, and the first position inside drops it at once,
 * without waiting for the release. The drop takes the drag away and sends the row's step to the
 * station's controller, which carries on from there; a release outside undoes the press and
 * returns the ingredient to its rest place. The two drag types share this code and differ only in
 * table and controller.
 */
#include "levels/common/mixing_ingredient_drag.hpp"

#include <array>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/scene_objects.hpp"
#include "toolkit/scene_sound.hpp"

namespace bake {

namespace {

// The bowl's drop areas (left, right, bottom, top; all bounds strict).
constexpr DropArea kDonutBowl{-2.21f, 1.53f, -2.21f, 1.68f};
// The sugar bowl and the butter cup are low dishes: their area reaches 0.29 lower.
constexpr DropArea kDonutBowlLow{-2.21f, 1.53f, -2.5f, 1.68f};
// Rest places have to lie outside the area, or the first move would drop the thing where it
// stands: the cupcake's flour rests at x = -2.45, left of -1.28.
constexpr DropArea kCupBowl{-1.28f, 1.53f, -0.26f, 1.68f};
constexpr DropArea kCupBowlWide{-2.03f, 1.53f, -2.27f, 1.68f};

constexpr std::array<SortingChange, 1> kSaltUp{{{"salt", 50}}};
constexpr std::array<SortingChange, 1> kSaltDown{{{"salt", 8}}};
// The rules hold spans over these arrays, so they have to be static. The lid is kept one above its
// bottle in both states, 51 over 50 and 8 over 7, so that it is drawn in front.
constexpr std::array<SortingChange, 2> kMilkUp{{{"milk", 50}, {"mtop", 51}}};
constexpr std::array<SortingChange, 2> kMilkDown{{{"milk", 7}, {"mtop", 8}}};
constexpr std::array<SortingChange, 2> kFlourUp{{{"flour", 50}, {"ftop", 51}}};
constexpr std::array<SortingChange, 2> kFlourDown{{{"ftop", 8}, {"flour", 7}}};
// Used for press and release alike, so both leave the egg at 20.
constexpr std::array<SortingChange, 1> kEggOrder{{{"egg", 20}}};
constexpr std::array<SortingChange, 2> kBottelUp{{{"bottel", 50}, {"top", 51}}};
constexpr std::array<SortingChange, 2> kBottelDown{{{"top", 9}, {"bottel", 8}}};

constexpr Vec2 kEggInBowl{-0.26f, 0.6619343f};

// Rows shared by both stations, differing in their drop area and in where the things stand in
// each kitchen.
constexpr IngredientRule salt(DropArea area, Vec2 rest) {
  // Pause on press and resume on release go together: without the resume, a released salt would
  // stop pulsing.
  return {.name = "salt",
          .pauseOnPress = true,
          .pressOrders = kSaltUp,
          .area = area,
          .pauseOnDrop = true,
          .step = "saltwork",
          .resumeOnRelease = true,
          .releaseOrders = kSaltDown,
          .rest = rest};
}
constexpr IngredientRule milk(DropArea area, Vec2 rest) {
  return {.name = "milk",
          .pauseOnPress = true,
          .pressOrders = kMilkUp,
          .area = area,
          .pauseOnDrop = true,
          .step = "milkwork",
          .resumeOnRelease = true,
          .releaseOrders = kMilkDown,
          .rest = rest};
}
constexpr IngredientRule flour(DropArea area, Vec2 rest) {
  return {.name = "flour",
          .pauseOnPress = true,
          .pressOrders = kFlourUp,
          .area = area,
          .pauseOnDrop = true,
          .step = "flourwork",
          .resumeOnRelease = true,
          .releaseOrders = kFlourDown,
          .rest = rest};
}
constexpr IngredientRule egg(DropArea area) {
  // No pause or resume here: the egg is given its drag without the pulse that offer() adds.
  return {.name = "egg",
          .pressOrders = kEggOrder,
          .area = area,
          .glideTo = kEggInBowl,
          .step = "eggwork",
          .releaseOrders = kEggOrder,
          .rest = {-3.61f, 0.6619343f}};
}
constexpr IngredientRule beater(DropArea area, Vec2 inBowl) {
  // The beater keeps its collider: its touch button starts the beating once it is in the bowl.
  return {.name = "beater",
          .area = area,
          .placeAt = inBowl,
          .keepsCollider = true,
          .step = "onbtn",
          .rest = {3.31f, 0.3f}};
}
// The area is optional so that a station can pass none; dragRules then never drops the object, and
// a release still returns it.
constexpr IngredientRule bottel(std::optional<DropArea> area, Vec2 rest) {
  return {.name = "bottel",
          .pauseOnPress = true,
          .pressOrders = kBottelUp,
          .area = area,
          .pauseOnDrop = true,
          .step = "bottelwork",
          .resumeOnRelease = true,
          .releaseOrders = kBottelDown,
          .rest = rest};
}

// ruleFor takes the first row with a matching name, so names must not repeat within a table, and
// the array size has to follow the number of rows.
constexpr std::array<IngredientRule, 8> kDonutRules{{
    salt(kDonutBowl, {2.244511f, -1.671394f}),
    milk(kDonutBowl, {2.316915f, -0.9473586f}),
    flour(kDonutBowl, {3.620178f, -0.8025512f}),
    egg(kDonutBowl),
    {.name = "sugarbowl",
     .area = kDonutBowlLow,
     .placeAt = Vec2{1.473721f, 0.7357849f},
     .step = "sugarwork",
     .rest = {3.033473f, -1.262312f}},
    {.name = "meltedbutter",
     .area = kDonutBowlLow,
     .placeAt = Vec2{0.56f, 0.7357849f},
     .step = "butterwork",
     .rest = {3.033473f, -1.262312f}},
    beater(kDonutBowl, {0.09f, 0.13f}),
    // The donut batter has no bottle of its own to pour: it can be carried, never poured.
    bottel(std::nullopt, {3.656381f, -1.345578f}),
}};

constexpr std::array<IngredientRule, 6> kCupRules{{
    // The cupcake kitchen's bowl stands smaller and higher, its four things apart on the table.
    salt(kCupBowl, {2.05f, -1.6f}),
    milk(kCupBowl, {2.95f, -1.4f}),
    flour(kCupBowl, {-2.45f, -1.4f}),
    bottel(kCupBowl, {3.85f, -1.45f}),
    egg(kCupBowlWide),
    beater(kCupBowlWide, {0.35f, 1.35f}),
}};

void setOrders(Scene& scene, std::span<const SortingChange> orders) {
  for (const SortingChange& c : orders) setSortingOrder(scene, c.object, c.order);
}

}  // namespace

std::span<const IngredientRule> donut_drag::table() {
  return kDonutRules;
}

std::span<const IngredientRule> mixing_drag::table() {
  return kCupRules;
}

MixingIngredientDrag::MixingIngredientDrag() {
  releaseSound = "chun";
}

// The pointer leads into a static table, so it stays valid after the drop has removed the drag.
const IngredientRule* MixingIngredientDrag::ruleFor(std::string_view name) const {
  for (const IngredientRule& r : rules())
    if (r.name == name) return &r;
  return nullptr;
}

std::optional<Vec2> MixingIngredientDrag::dropTarget() const {
  const IngredientRule* rule = ruleFor(gameObject().name());
  if (!rule || !rule->area) return std::nullopt;
  // For kCupBowl this is ((-1.28 + 1.53) / 2, (-0.26 + 1.68) / 2) = (0.125, 0.71).
  return rule->area->centre();
}

void MixingIngredientDrag::pressRules() {
  // Arrow and sound come before the lookup, so an object without a row gets them too.
  showSprite(scene(), "Arrow");
  playSceneSound(scene(), "touch");
  const IngredientRule* rule = ruleFor(gameObject().name());
  if (!rule) return;
  if (rule->pauseOnPress) pauseTweens(gameObject());
  setOrders(scene(), rule->pressOrders);
}

void MixingIngredientDrag::dragRules(Vec2 position) {
  const IngredientRule* rule = ruleFor(gameObject().name());
  if (rule && rule->area && rule->area->contains(position)) dropInto(*rule);
}

void MixingIngredientDrag::dropInto(const IngredientRule& rule) {
  hideSprite(scene(), "Arrow");
  if (rule.pauseOnDrop) pauseTweens(gameObject());
  if (rule.placeAt) gameObject().setLocalPosition({rule.placeAt->x, rule.placeAt->y, 0.0f});
  drop(!rule.keepsCollider);
  // Started after drop(), which stops the ingredient's tweens and would stop this one too.
  if (rule.glideTo) moveTo(gameObject(), *rule.glideTo).delay(0.1f).time(0.5f).ease(Ease::Linear);
  const MixingStation st = station();
  GameObject& holder = scene().require(st.object);
  // The controller is known here only by its type name, so it is searched for by text; one already
  // removed is passed over, and the return after the first match makes the step run once.
  for (const auto& c : holder.components()) {
    if (c->removed() || c->typeName() != st.type) continue;
    engine().send(*c, rule.step);
    return;
  }
  throw MissingObject("object \"" + std::string(st.object) + "\" has no " + std::string(st.type) +
                      " component");
}

void MixingIngredientDrag::releaseRules() {
  hideSprite(scene(), "Arrow");
  const IngredientRule* rule = ruleFor(gameObject().name());
  if (!rule) return;
  if (rule->resumeOnRelease) resumeTweens(gameObject());
  setOrders(scene(), rule->releaseOrders);
  returnTo(rule->rest);
}

}  // namespace bake
