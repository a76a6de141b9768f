// The grown-ups' corner: the main menu's privacy notice, reached through the grown-ups' question,
// with five switches under the notice. Music, sounds, calm mode and tap to move turn on and off at
// once and stay so across launches (the settings "music", "sounds", "calm" and "tap_to_move", 1
// on, 0 off); "start again" asks once more and then locks levels 2 and 3 again. The OK button
// that closes the corner is the main menu's.
//
// The component sits on the corner's panel and looks up its parts by name: the switches
// "switch_music", "switch_sounds", "switch_calm", "switch_tap" and "switch_restart" (touch buttons
// sending `musicswitch`, `soundswitch`, `calmswitch`, `tapswitch` and `startagain`), their labels
// "label_music", "label_sounds", "label_calm", "label_tap" and "label_restart", and the second
// question "restart_confirm" with its buttons sending
// `startagainyes` and `startagainno`. Where the front end knows whether saved progress is kept
// safe (the page: whether the browser agreed to keep its storage), "storage_note" says so.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class GrownupsCorner : public Component {
 public:
  std::string_view typeName() const override { return "GrownupsCorner"; }
  void onEnable() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps.
  void musicswitch();
  void soundswitch();
  void calmswitch();
  void tapswitch();
  void startagain();
  void startagainyes();
  void startagainno();

 private:
  // The switches' pictures and labels as the mix and the play options say.
  void showSwitches();
  // What "storage_note" says about keeping saved progress.
  void showStorageNote();
};

// Switches music or sounds on or off, saved for the next launch and applied at once: the music
// keeper's loop stops, or starts again.
void setMusicOn(Engine& engine, bool on);
void setSoundsOn(Engine& engine, bool on);

// Switches calm mode or tap to move on or off, saved for the next launch and applied at once (the
// music plays on at its calm or usual volume).
void setCalmOn(Engine& engine, bool on);
void setTapToMoveOn(Engine& engine, bool on);

// "Start again": levels 2 and 3 locked, as on a new installation.
void relockLevels(Engine& engine);

}  // namespace bake
