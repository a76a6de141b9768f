#include "levels/cupcake/register_cupcake.hpp"

namespace bake {

void registerMouldingCup(ComponentRegistry& /*registry*/) {}

}  // namespace bake
