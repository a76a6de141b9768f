#include "levels/shop/register_shop.hpp"

namespace bake {

void registerFinalScene(ComponentRegistry& /*registry*/) {}

}  // namespace bake
