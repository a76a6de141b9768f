// Registers the game shell's components for scene files.
#pragma once

#include "platform/content/component_registry.hpp"

namespace bake {

void registerShell(ComponentRegistry& registry);

}  // namespace bake
