/*
 * Writes 1 only over a 0, so repeated unlocks write nothing.
 */
#include "shell/saved_progress.hpp"

namespace bake {

void unlockLevel(SettingsStore& store, const std::string& key) {
  if (store.getInt(key, 0) == 0) store.setInt(key, 1);
}

}  // namespace bake
