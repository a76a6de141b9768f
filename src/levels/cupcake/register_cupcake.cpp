/*
 * Passes one registry through the four station functions, so a single call covers the level.
 */
#include "levels/cupcake/register_cupcake.hpp"

namespace bake {

void registerCupcakeLevel(ComponentRegistry& registry) {
  registerCupMixing(registry);
  registerMouldingCup(registry);
  registerCupBaking(registry);
  registerCupDecoration(registry);
}

}  // namespace bake
