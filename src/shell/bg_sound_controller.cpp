#include "shell/bg_sound_controller.hpp"

namespace bake {

BgSoundController* BgSoundController::instance = nullptr;

// The keeper goes away only with the engine; its place must not point at freed memory then.
BgSoundController::~BgSoundController() {
  if (instance == this) instance = nullptr;
}

void BgSoundController::awake() {
  if (instance && instance != this) {
    gameObject().destroy();
    return;
  }
  instance = this;
  gameObject().dontDestroyOnLoad();
}

}  // namespace bake
