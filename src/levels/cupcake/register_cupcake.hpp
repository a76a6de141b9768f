// Registers the components of level 2 (the four cupcake stations) for scene files. Each station's
// file defines its own registration function.
#pragma once

#include "platform/content/component_registry.hpp"

namespace bake {

void registerCupcakeLevel(ComponentRegistry& registry);

// One per station file.
void registerCupMixing(ComponentRegistry& registry);      // cupmixing.cpp
void registerMouldingCup(ComponentRegistry& registry);    // mouldingcup.cpp
void registerCupBaking(ComponentRegistry& registry);      // cupbaking.cpp
void registerCupDecoration(ComponentRegistry& registry);  // cupdecoration.cpp

}  // namespace bake
