#include "levels/register_game.hpp"

#include "shell/register_shell.hpp"
#include "toolkit/register_toolkit.hpp"

namespace bake {

void registerGame(ComponentRegistry& registry) {
  registerPlatformComponents(registry);
  registerToolkit(registry);
  registerShell(registry);
}

}  // namespace bake
