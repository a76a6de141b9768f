#include "levels/donut/register_donut.hpp"

namespace bake {

void registerDonutMixing(ComponentRegistry& /*registry*/) {}

}  // namespace bake
