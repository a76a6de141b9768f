#include "levels/donut/register_donut.hpp"

namespace bake {

void registerDonutCutting(ComponentRegistry& /*registry*/) {}

}  // namespace bake
