#include "shell/grownups_corner.hpp"

#include "platform/audio/audio_mix.hpp"
#include "platform/core/play_options.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"
#include "shell/bg_sound_controller.hpp"
#include "shell/saved_progress.hpp"

namespace bake {

void setMusicOn(Engine& engine, bool on) {
  engine.service<AudioMix>().set(SoundChannel::Music, on);
  engine.service<SettingsStore>().setInt(AudioMix::kMusicKey, on ? 1 : 0);
  BgSoundController::applyMusicSwitch(engine);
}

void setSoundsOn(Engine& engine, bool on) {
  engine.service<AudioMix>().set(SoundChannel::Sounds, on);
  engine.service<SettingsStore>().setInt(AudioMix::kSoundsKey, on ? 1 : 0);
}

void setCalmOn(Engine& engine, bool on) {
  engine.service<PlayOptions>().calm = on;
  engine.service<SettingsStore>().setInt(PlayOptions::kCalmKey, on ? 1 : 0);
  // The music plays on at its new volume.
  BgSoundController::applyMusicSwitch(engine);
}

void setTapToMoveOn(Engine& engine, bool on) {
  engine.service<PlayOptions>().tapToMove = on;
  engine.service<SettingsStore>().setInt(PlayOptions::kTapToMoveKey, on ? 1 : 0);
}

void relockLevels(Engine& engine) {
  auto& store = engine.service<SettingsStore>();
  for (const char* key : {kLevel2Key, kLevel3Key})
    if (store.getInt(key) != 0) store.setInt(key, 0);
}

namespace {

// The second question is hidden most of the time, so it is looked up active or not.
GameObject& confirmation(Scene& scene) {
  GameObject* o = scene.findAny("restart_confirm");
  if (!o) throw MissingObject("the grown-ups' corner has no \"restart_confirm\"");
  return *o;
}

}  // namespace

bool GrownupsCorner::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(*this, name, arg,
                       {step("musicswitch", &GrownupsCorner::musicswitch),
                        step("soundswitch", &GrownupsCorner::soundswitch),
                        step("calmswitch", &GrownupsCorner::calmswitch),
                        step("tapswitch", &GrownupsCorner::tapswitch),
                        step("startagain", &GrownupsCorner::startagain),
                        step("startagainyes", &GrownupsCorner::startagainyes),
                        step("startagainno", &GrownupsCorner::startagainno)});
}

void GrownupsCorner::onEnable() {
  // Each visit starts with the second question put away.
  confirmation(scene()).setActive(false);
  scene().require<TextMesh>("label_restart").text = "Start again";
  showSwitches();
  showStorageNote();
}

void GrownupsCorner::showStorageNote() {
  const auto* app = engine().findService<App>();
  const ProgressKeeping keeping = app ? app->progressKeeping() : ProgressKeeping::Unknown;
  std::string note;
  if (keeping == ProgressKeeping::KeptSafe) note = "This browser keeps the progress safe.";
  if (keeping == ProgressKeeping::MayBeCleared)
    note =
        "This browser may clear the progress when space runs low.\n"
        "Add the game to the home screen to keep it.";
  scene().require<TextMesh>("storage_note").text = note;
}

void GrownupsCorner::showSwitches() {
  const auto& mix = engine().service<AudioMix>();
  const auto& options = engine().service<PlayOptions>();
  struct Switch {
    const char* object;
    const char* label;
    bool on;
    const char* picture;
    const char* wordsOn;  // each whole, so that a catalogue can translate it
    const char* wordsOff;
  };
  for (const Switch s :
       {Switch{"switch_music", "label_music", mix.on(SoundChannel::Music), "switch_music",
               "Music on", "Music off"},
        Switch{"switch_sounds", "label_sounds", mix.on(SoundChannel::Sounds), "switch_sounds",
               "Sounds on", "Sounds off"},
        Switch{"switch_calm", "label_calm", options.calm, "switch_calm", "Calm on", "Calm off"},
        Switch{"switch_tap", "label_tap", options.tapToMove, "switch_tap", "Tap to move on",
               "Tap to move off"}}) {
    scene().require<Sprite>(s.object).setSprite(std::string(s.picture) + (s.on ? "_on" : "_off"));
    scene().require<TextMesh>(s.label).text = s.on ? s.wordsOn : s.wordsOff;
  }
}

void GrownupsCorner::musicswitch() {
  setMusicOn(engine(), !engine().service<AudioMix>().on(SoundChannel::Music));
  showSwitches();
}

void GrownupsCorner::soundswitch() {
  setSoundsOn(engine(), !engine().service<AudioMix>().on(SoundChannel::Sounds));
  showSwitches();
}

void GrownupsCorner::calmswitch() {
  setCalmOn(engine(), !engine().service<PlayOptions>().calm);
  showSwitches();
}

void GrownupsCorner::tapswitch() {
  setTapToMoveOn(engine(), !engine().service<PlayOptions>().tapToMove);
  showSwitches();
}

void GrownupsCorner::startagain() {
  confirmation(scene()).setActive(true);
}

void GrownupsCorner::startagainyes() {
  relockLevels(engine());
  confirmation(scene()).setActive(false);
  scene().require<TextMesh>("label_restart").text = "Levels 2 and 3 locked";
}

void GrownupsCorner::startagainno() {
  confirmation(scene()).setActive(false);
}

}  // namespace bake
