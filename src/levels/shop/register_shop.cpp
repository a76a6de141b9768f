/*
 * Passes one registry to both shop scenes' registration functions in turn.
 */
#include "levels/shop/register_shop.hpp"

namespace bake {

void registerShopLevel(ComponentRegistry& registry) {
  registerCashCounter(registry);
  registerFinalScene(registry);
}

}  // namespace bake
