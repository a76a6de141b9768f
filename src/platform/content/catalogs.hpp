// Reading the sprite catalogue (assets/sprites/catalog/*.json, merged) and the sound catalogue
// (assets/sounds/catalog.json). Problems are returned as messages naming the file and field.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/sound_source.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

std::vector<std::string> loadSpriteCatalog(const std::filesystem::path& spriteFolder,
                                           SpriteCatalog& out);
std::vector<std::string> loadSoundCatalog(const std::filesystem::path& soundFolder,
                                          SoundCatalog& out);

}  // namespace bake
