/*
 * Binds each shell component class to the name under which scene files ask for it; a component
 * whose name is changed here no longer matches the scene files that use the old one.
 */
#include "shell/register_shell.hpp"

#include "shell/bg_sound_controller.hpp"
#include "shell/exit_dialog.hpp"
#include "shell/grownups_corner.hpp"
#include "shell/levelselection.hpp"
#include "shell/mainmenu.hpp"
#include "shell/parental_gate.hpp"

namespace bake {

void registerShell(ComponentRegistry& registry) {
  registry.add<mainmenu>("mainmenu");
  registry.add<levelselection>("levelselection");
  registry.add<LockedLevel>("LockedLevel");
  registry.add<ExitDialog>("ExitDialog");
  registry.add<BgSoundController>("BgSoundController");
  registry.add<ParentalGate>("ParentalGate");
  registry.add<GrownupsCorner>("GrownupsCorner");
}

}  // namespace bake
