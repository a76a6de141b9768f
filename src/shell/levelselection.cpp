#include "shell/levelselection.hpp"

#include <string>

#include "platform/render/sprite.hpp"
#include "platform/services/ad_service.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "shell/game_manager.hpp"

namespace bake {

namespace {
// The open level's pulse: grow to 1.02 and start again from its size, without end.
void pulse(GameObject& button) {
  scaleTo(button, Vec2{1.02f, 1.02f}).loop(LoopKind::Loop);
}
}  // namespace

bool levelselection::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(*this, name, arg, {step("step1", &levelselection::step1)});
}

void levelselection::start() {
  engine().service<AdService>().showBanner(0);
  pulse(scene().require("l1"));
  applyLock(level2_saves, "l2", "l2d");
  applyLock(level3_saves, "l3", "l3d");
}

void levelselection::applyLock(const char* key, const char* button, const char* lock) {
  const int saved = engine().service<SettingsStore>().getInt(key, 0);
  if (saved == 0) {
    engine().log().info(std::string(key) + " ==0");
    scene().require<Sprite>(button).color = Color::white(1.0f);
    setButtonsEnabled(scene(), {button}, false);
  } else if (saved == 1) {
    engine().log().info(std::string(key) + " ==1");
    scene().require<Sprite>(button).color = Color::white(1.0f);
    scene().require<Sprite>(lock).color = Color::white(0.0f);
    setButtonsEnabled(scene(), {button}, true);
    pulse(scene().require(button));
  } else {
    // Only 1 opens a level. Any other value (a store changed outside the game) leaves the level
    // locked as the scene shows it, and its button must agree with its padlock.
    engine().log().info(std::string(key) + " ==" + std::to_string(saved));
    setButtonsEnabled(scene(), {button}, false);
  }
}

void levelselection::step1(int temp) {
  engine().service<AdService>().hideBanner();
  GameManager::Instance().lv = temp;
  engine().log().info("lv" + std::to_string(temp));
  const int lv = GameManager::Instance().lv;
  if (lv == 1) {
    setButtonsEnabled(scene(), {"l1"}, false);
    engine().loadScene("donutmixing");
  } else if (lv == 2) {
    setButtonsEnabled(scene(), {"l2", "l1"}, false);
    engine().loadScene("cupmixing");
  } else if (lv == 3) {
    engine().log().info("3");
    setButtonsEnabled(scene(), {"l3", "l2", "l1"}, false);
    engine().loadScene("cashcounter");
  }
}

void levelselection::update() {
  engine().service<App>().forceLandscapeLeft();
  if (engine().input().backWentUp()) {
    engine().loadScene("mainmenu");
    engine().log().info("mainmenu");
  }
}

}  // namespace bake
