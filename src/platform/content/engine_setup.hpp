// Everything an Engine needs before its first frame, in one place for both front ends and the
// tests: the systems (pointer delivery, tweens, physics), the services (settings store, ads,
// store link, app, catalogues, materials, a silent audio device and the music and sounds switches
// read from the settings) and the scene source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

namespace bake {

struct EngineConfig {
  std::filesystem::path assetFolder = BAKE_ASSET_DIR;  // scenes/, sprites/, sounds/
  std::filesystem::path dataFolder;  // settings.json lives here; empty: settings in memory only
  std::uint64_t seed = 1;
  std::string storeLinkTemplate;      // empty: the default
  std::filesystem::path sceneFolder;  // empty: assetFolder / "scenes"
  // The languages wanted for the grown-ups' texts, most wanted first (chooseLanguage); the first
  // with a catalogue in assetFolder / "locale" is used. Empty: English.
  std::string languages;
};

// Installs systems and services; the registry must outlive the engine. Catalogue problems are
// written to the engine log.
void setupEngine(Engine& engine, const EngineConfig& config, const ComponentRegistry& registry);

// The languages with a catalogue (LANG.po) in `localeFolder`, sorted.
std::vector<std::string> availableLanguages(const std::filesystem::path& localeFolder);

// Installs the Translations of the first of `languages` with a catalogue in `localeFolder` and
// logs "language LANG"; English needs none. A catalogue that cannot be read is logged as an error
// naming the file, and the texts stay English.
void useLanguage(Engine& engine, const std::filesystem::path& localeFolder,
                 const std::string& languages);

}  // namespace bake
