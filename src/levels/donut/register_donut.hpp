// Registers the components of level 1 (the five donut stations and the mixing ingredient drag)
// for scene files. Each station's file defines its own registration function.
#pragma once

#include "platform/content/component_registry.hpp"

namespace bake {

void registerDonutLevel(ComponentRegistry& registry);

// One per station file.
void registerDonutMixing(ComponentRegistry& registry);      // donutmixing.cpp
void registerFridgeScene(ComponentRegistry& registry);      // fridgescene.cpp
void registerDonutCutting(ComponentRegistry& registry);     // donutcutting.cpp
void registerBakingDonut(ComponentRegistry& registry);      // bakingdonut.cpp
void registerDonutDecoration(ComponentRegistry& registry);  // donutdecoration.cpp

}  // namespace bake
