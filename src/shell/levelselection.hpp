// The level selection: level 1 is always open, levels 2 and 3 open by saved progress; an open
// level's button pulses, a locked one keeps its padlock, and a tap on it shakes the padlock with
// the refusal sound. A saved value of 1 opens a level; 0, absent or any other value keeps it
// locked. The first time a level shows open, its padlock opens with a burst and goes, and the
// settings remember it ("level2_shown", "level3_shown" set to 1), so later visits show the level
// open at once. The banner shows while the scene is up; the back key (on release) returns to the
// main menu.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace bake {

class levelselection : public Component {
 public:
  static constexpr const char* level2_saves = "level2_saves";
  static constexpr const char* level3_saves = "level3_saves";
  static constexpr const char* level2_shown = "level2_shown";
  static constexpr const char* level3_shown = "level3_shown";
  // A newly opened padlock opens this long after the scene starts, and is gone this long after.
  static constexpr double kOpenDelay = 0.6;
  static constexpr double kOpenSeconds = 0.8;

  std::string_view typeName() const override { return "levelselection"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Called by the three level buttons with the level number.
  void step1(int temp);
  // The padlocks of levels open for the first time open, then go.
  void openlocks();
  void hidelocks();

 private:
  void applyLock(const char* key, const char* shownKey, const char* button, const char* lock);

  struct Opening {
    std::string lock;
    std::string shownKey;
  };
  std::vector<Opening> opening_;  // the padlocks that open in this visit
};

// On a locked level's button: a press shakes its padlock and plays the refusal sound.
class LockedLevel : public Component {
 public:
  std::string_view typeName() const override { return "LockedLevel"; }
  void pointerDown() override;

  std::string lock;  // the padlock object
  static constexpr float kShake = 0.12f;
  static constexpr float kShakeSeconds = 0.45f;
};

}  // namespace bake
