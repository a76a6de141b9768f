/*
 * Passes one registry to the five station registration functions in turn and keeps nothing itself.
 */
#include "levels/donut/register_donut.hpp"

namespace bake {

void registerDonutLevel(ComponentRegistry& registry) {
  registerDonutMixing(registry);
  registerFridgeScene(registry);
  registerDonutCutting(registry);
  registerBakingDonut(registry);
  registerDonutDecoration(registry);
}

}  // namespace bake
