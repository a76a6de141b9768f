// Registers the scene toolkit's components for scene files, each under its class name.
#pragma once

#include "platform/content/component_registry.hpp"

namespace bake {

void registerToolkit(ComponentRegistry& registry);

}  // namespace bake
