/*
 * Resets the shared state by assigning over the one static object, so references to it stay valid.
 */
#include "shell/game_manager.hpp"

#include "shell/bg_sound_controller.hpp"
#include "shell/exit_dialog.hpp"

namespace bake {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

void resetProcessState() {
  GameManager::Instance() = GameManager();
  ExitDialog::exitcheck = false;
  BgSoundController::instance = nullptr;
}

}  // namespace bake
