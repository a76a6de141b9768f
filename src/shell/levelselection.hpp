// The level selection: level 1 is always open, levels 2 and 3 open by saved progress; an open
// level's button pulses, a locked one keeps its lock and does not respond. A saved value of 1
// opens a level; 0, absent or any other value keeps it locked. The banner shows while
// the scene is up; the back key (on release) returns to the main menu.
#pragma once

#include "platform/core/engine.hpp"

namespace bake {

class levelselection : public Component {
 public:
  static constexpr const char* level2_saves = "level2_saves";
  static constexpr const char* level3_saves = "level3_saves";

  std::string_view typeName() const override { return "levelselection"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Called by the three level buttons with the level number.
  void step1(int temp);

 private:
  void applyLock(const char* key, const char* button, const char* lock);
};

}  // namespace bake
