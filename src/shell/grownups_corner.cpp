/*
 * Carries out the taps on the grown-ups' panel: receive picks a step by name, the step changes the
 * audio mix, the settings store or the second question, and the music and sound switches are then
 * redrawn from the mix. The mix decides what those switches show; their saved values are written
 * here but not read back. Parts are looked up by name on each use, so no pointers to them are kept
 * between calls.
 */
#include "shell/grownups_corner.hpp"

#include "platform/audio/audio_mix.hpp"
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
  // Must follow the change to the mix: the keeper reads the mix to choose between play and stop,
  // so calling it earlier would apply the old setting.
  BgSoundController::applyMusicSwitch(engine);
}

void setSoundsOn(Engine& engine, bool on) {
  engine.service<AudioMix>().set(SoundChannel::Sounds, on);
  engine.service<SettingsStore>().setInt(AudioMix::kSoundsKey, on ? 1 : 0);
}

void relockLevels(Engine& engine) {
  auto& store = engine.service<SettingsStore>();
  // A level already at 0 is not written again.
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
                        step("startagain", &GrownupsCorner::startagain),
                        step("startagainyes", &GrownupsCorner::startagainyes),
                        step("startagainno", &GrownupsCorner::startagainno)});
}

void GrownupsCorner::onEnable() {
  // Each visit starts with the second question put away.
  confirmation(scene()).setActive(false);
  // A confirmed restart leaves its result in this label, so each visit puts the question back.
  scene().require<TextMesh>("label_restart").text = "Start again";
  showSwitches();
  showStorageNote();
}

void GrownupsCorner::showStorageNote() {
  const auto* app = engine().findService<App>();
  // Without an App service the answer counts as Unknown, which matches neither sentence below and
  // leaves the note empty.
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
  struct Switch {
    const char* object;
    const char* label;
    SoundChannel channel;
    const char* picture;
    const char* wordsOn;  // each whole, so that a catalogue can translate it
    const char* wordsOff;
  };
  for (const Switch s : {Switch{"switch_music", "label_music", SoundChannel::Music, "switch_music",
                                "Music on", "Music off"},
                         Switch{"switch_sounds", "label_sounds", SoundChannel::Sounds,
                                "switch_sounds", "Sounds on", "Sounds off"}}) {
    const bool on = mix.on(s.channel);
    // With music off this gives the picture "switch_music_off" and, below, the words "Music off".
    scene().require<Sprite>(s.object).setSprite(std::string(s.picture) + (on ? "_on" : "_off"));
    scene().require<TextMesh>(s.label).text = on ? s.wordsOn : s.wordsOff;
  }
}

void GrownupsCorner::musicswitch() {
  // The new state is the opposite of what the mix holds now; showSwitches comes after, or it would
  // draw the old one.
  setMusicOn(engine(), !engine().service<AudioMix>().on(SoundChannel::Music));
  showSwitches();
}

void GrownupsCorner::soundswitch() {
  setSoundsOn(engine(), !engine().service<AudioMix>().on(SoundChannel::Sounds));
  showSwitches();
}

void GrownupsCorner::startagain() {
  // Nothing is locked yet; that waits for startagainyes.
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
