#include "shell/register_shell.hpp"

#include "shell/bg_sound_controller.hpp"
#include "shell/exit_dialog.hpp"
#include "shell/levelselection.hpp"
#include "shell/mainmenu.hpp"

namespace bake {

void registerShell(ComponentRegistry& registry) {
  registry.add<mainmenu>("mainmenu");
  registry.add<levelselection>("levelselection");
  registry.add<ExitDialog>("ExitDialog");
  registry.add<BgSoundController>("BgSoundController");
}

}  // namespace bake
