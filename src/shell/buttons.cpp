/*
 * Switches touch buttons by name in turn; a failed lookup leaves earlier ones already switched.
 */
#include "shell/buttons.hpp"

#include "toolkit/touch_button.hpp"

namespace bake {

void setButtonsEnabled(Scene& scene, std::initializer_list<std::string_view> names, bool on) {
  for (auto name : names) scene.require<TouchButton>(name).setEnabled(on);
}

}  // namespace bake
