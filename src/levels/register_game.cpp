#include "levels/register_game.hpp"

namespace bake {

void registerGame(ComponentRegistry& registry) { registerPlatformComponents(registry); }

}  // namespace bake
