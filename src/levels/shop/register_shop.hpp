// Registers the components of level 3 (the cash counter and the final scene) for scene files.
// Each scene's file defines its own registration function.
#pragma once

#include "platform/content/component_registry.hpp"

namespace bake {

void registerShopLevel(ComponentRegistry& registry);

// One per scene file.
void registerCashCounter(ComponentRegistry& registry);  // cashcounter.cpp
void registerFinalScene(ComponentRegistry& registry);   // finalscene.cpp

}  // namespace bake
