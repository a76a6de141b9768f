#include "levels/cupcake/register_cupcake.hpp"

namespace bake {

void registerCupDecoration(ComponentRegistry& /*registry*/) {}

}  // namespace bake
