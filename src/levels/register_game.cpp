#include "levels/register_game.hpp"

#include "toolkit/register_toolkit.hpp"

namespace bake {

void registerGame(ComponentRegistry& registry) {
  registerPlatformComponents(registry);
  registerToolkit(registry);
}

}  // namespace bake
