// Switching scene buttons off and on by object name: a disabled touch button ignores presses.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/core/scene.hpp"

namespace bake {

// Enables or disables the touch button of each named object, in order. A name without an active
// object (or one without a touch button) stops there, like any failed lookup of a step.
void setButtonsEnabled(Scene& scene, std::initializer_list<std::string_view> names, bool on);

}  // namespace bake
