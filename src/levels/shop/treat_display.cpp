/*
 * Puts the toppings stored in GameManager onto the shop's treats as layer pictures. Two constant
 * tables tie a GameManager field to its topping table and three layer names. The loop in dress
 * walks whichever table changecups or changedonut hands it.
 */
#include "levels/shop/treat_display.hpp"

#include "levels/cupcake/cupcake_toppings.hpp"
#include "levels/donut/donut_toppings.hpp"
#include "platform/render/sprite.hpp"
#include "shell/game_manager.hpp"

namespace bake {

namespace {

const std::array<LayerKind, 3> kCupKinds{{
    {&GameManager::fruitl, kCupFruits, {"fruitz", "fruitz2", "fruitz3"}},
    {&GameManager::saucel, kCupSauces, {"cone", "cone2", "cone3"}},
    {&GameManager::sprinklel, kCupSprinkles, {"sprinklez", "sprinklez2", "sprinklez3"}},
}};

const std::array<LayerKind, 3> kDonutKinds{{
    {&GameManager::sauceld, kDonutSauces, {"sauced1", "sauced2", "sauced3"}},
    {&GameManager::fruitld, kDonutFruits, {"fruitzd1", "fruitzd2", "fruitzd3"}},
    {&GameManager::sprinkleld, kDonutSprinkles, {"sprinklezd1", "sprinklezd2", "sprinklezd3"}},
}};

void dress(Scene& scene, std::span<const LayerKind> kinds) {
  const GameManager& gm = GameManager::Instance();
  for (const LayerKind& kind : kinds) {
    // The field is read through its member pointer and matched on the stored value, not on the
    // button's number.
    const ToppingChoice* choice = findStoredTopping(kind.table, gm.*kind.field);
    // Skips this kind only; the kinds after it are still dressed.
    if (!choice) continue;
    for (std::string_view layer : kind.layers)
      scene.require<Sprite>(layer).setSprite(std::string(choice->sprite));
  }
}

}  // namespace

std::span<const LayerKind> cupLayerKinds() {
  return kCupKinds;
}

std::span<const LayerKind> donutLayerKinds() {
  return kDonutKinds;
}

void changecups(Scene& scene) {
  dress(scene, kCupKinds);
}

void changedonut(Scene& scene) {
  dress(scene, kDonutKinds);
}

}  // namespace bake
