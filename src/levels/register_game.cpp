/*
 * Fills one registry by passing it through six registration functions, shared layers first
 * (platform, toolkit, shell) and then the donut, cupcake and shop levels.
 */
#include "levels/register_game.hpp"

#include "levels/cupcake/register_cupcake.hpp"
#include "levels/donut/register_donut.hpp"
#include "levels/shop/register_shop.hpp"
#include "shell/register_shell.hpp"
#include "toolkit/register_toolkit.hpp"

namespace bake {

void registerGame(ComponentRegistry& registry) {
  registerPlatformComponents(registry);
  registerToolkit(registry);
  registerShell(registry);
  registerDonutLevel(registry);
  registerCupcakeLevel(registry);
  registerShopLevel(registry);
}

}  // namespace bake
