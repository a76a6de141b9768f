#include "levels/donut/register_donut.hpp"

namespace bake {

void registerBakingDonut(ComponentRegistry& /*registry*/) {}

}  // namespace bake
