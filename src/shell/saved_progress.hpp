// Saved progress: which levels are unlocked, kept in the settings store under "level2_saves" and
// "level3_saves". A key never written reads 0 (locked). The game's own steps only ever change a
// value from 0 to 1; the grown-ups' corner's "start again" sets both back to 0.
#pragma once

#include <string>

#include "platform/services/settings_store.hpp"

namespace bake {

inline constexpr const char* kLevel2Key = "level2_saves";
inline constexpr const char* kLevel3Key = "level3_saves";

// The unlock rule of the decoration scenes' Next buttons: read the key; if it reads 0, write 1;
// otherwise write nothing.
void unlockLevel(SettingsStore& store, const std::string& key);

}  // namespace bake
