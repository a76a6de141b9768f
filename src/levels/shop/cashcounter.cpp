#include "levels/shop/register_shop.hpp"

namespace bake {

void registerCashCounter(ComponentRegistry& /*registry*/) {}

}  // namespace bake
