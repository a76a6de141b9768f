#include "levels/donut/register_donut.hpp"

namespace bake {

void registerFridgeScene(ComponentRegistry& /*registry*/) {}

}  // namespace bake
