#include "levels/cupcake/register_cupcake.hpp"

namespace bake {

void registerCupMixing(ComponentRegistry& /*registry*/) {}

}  // namespace bake
