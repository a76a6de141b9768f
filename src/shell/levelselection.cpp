#include "shell/levelselection.hpp"

#include <string>

#include "platform/audio/sound_source.hpp"
#include "platform/render/particle_emitter.hpp"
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

// The padlock's own sound source, made on first use (the scene's padlocks are pictures only).
void playOnLock(GameObject& lock, const std::string& clip) {
  SoundSource* source = lock.get<SoundSource>();
  if (!source) {
    source = &lock.add<SoundSource>();
    source->playOnAwake = false;
  }
  source->playOneShot(clip, 1.0f);
}

// A burst of confetti around the opening padlock, drawn over it.
void burstAt(Scene& scene, const GameObject& lock) {
  GameObject& o = scene.create(lock.name() + "_burst");
  o.setPosition(lock.position());
  auto& e = o.add<ParticleEmitter>();
  e.burst = 40;
  e.sprite = "confetti";
  e.colors = {Color{1.0f, 0.55f, 0.7f, 1.0f}, Color{1.0f, 0.85f, 0.3f, 1.0f},
              Color{0.45f, 0.85f, 0.75f, 1.0f}, Color{0.5f, 0.75f, 1.0f, 1.0f}};
  e.sortingOrder = 20;
  e.play();
}
}  // namespace

bool levelselection::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("step1", &levelselection::step1), step("openlocks", &levelselection::openlocks),
       step("hidelocks", &levelselection::hidelocks)});
}

void levelselection::start() {
  engine().service<AdService>().showBanner(0);
  pulse(scene().require("l1"));
  applyLock(level2_saves, level2_shown, "l2", "l2d");
  applyLock(level3_saves, level3_shown, "l3", "l3d");
  if (!opening_.empty()) invoke("openlocks", kOpenDelay);
}

void levelselection::applyLock(const char* key, const char* shownKey, const char* button,
                               const char* lock) {
  const int saved = engine().service<SettingsStore>().getInt(key, 0);
  if (saved == 0) {
    engine().log().info(std::string(key) + " ==0");
    scene().require<Sprite>(button).color = Color::white(1.0f);
    setButtonsEnabled(scene(), {button}, false);
    scene().require(button).add<LockedLevel>().lock = lock;
  } else if (saved == 1) {
    engine().log().info(std::string(key) + " ==1");
    scene().require<Sprite>(button).color = Color::white(1.0f);
    // Open for the first time: the padlock stays a moment, then opens before the child's eyes.
    if (engine().service<SettingsStore>().getInt(shownKey, 0) == 1)
      scene().require<Sprite>(lock).color = Color::white(0.0f);
    else
      opening_.push_back({lock, shownKey});
    setButtonsEnabled(scene(), {button}, true);
    pulse(scene().require(button));
  } else {
    // Only 1 opens a level. Any other value (a store changed outside the game) leaves the level
    // locked as the scene shows it, and its button must agree with its padlock.
    engine().log().info(std::string(key) + " ==" + std::to_string(saved));
    setButtonsEnabled(scene(), {button}, false);
    scene().require(button).add<LockedLevel>().lock = lock;
  }
}

void levelselection::openlocks() {
  auto& store = engine().service<SettingsStore>();
  for (const Opening& o : opening_) {
    GameObject& lock = scene().require(o.lock);
    lock.require<Sprite>().setSprite("lock_open");
    scaleTo(lock, Vec2{1.25f, 1.25f}).time(static_cast<float>(kOpenSeconds)).ease(Ease::OutBack);
    playOnLock(lock, "popup");
    burstAt(scene(), lock);
    store.setInt(o.shownKey, 1);
  }
  invoke("hidelocks", kOpenSeconds);
}

void levelselection::hidelocks() {
  for (const Opening& o : opening_) scene().require<Sprite>(o.lock).hide();
  opening_.clear();
}

void LockedLevel::pointerDown() {
  GameObject& padlock = scene().require(lock);
  stopTweens(padlock);
  punchPosition(padlock, Vec3{kShake, 0.0f, 0.0f}).time(kShakeSeconds);
  playOnLock(padlock, "chun");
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
