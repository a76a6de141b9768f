#include "levels/cupcake/register_cupcake.hpp"

namespace bake {

void registerCupBaking(ComponentRegistry& /*registry*/) {}

}  // namespace bake
