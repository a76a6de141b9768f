#include "levels/donut/register_donut.hpp"

namespace bake {

void registerDonutDecoration(ComponentRegistry& /*registry*/) {}

}  // namespace bake
