// Registers every component of the game (platform, toolkit, shell and the three levels) for
// scene files.
#pragma once

#include "platform/content/component_registry.hpp"

namespace bake {

void registerGame(ComponentRegistry& registry);

}  // namespace bake
