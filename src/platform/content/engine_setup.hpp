// Everything an Engine needs before its first frame, in one place for both front ends and the
// tests: the systems (pointer delivery, tweens, physics), the services (settings store, ads,
// store link, app, catalogues, materials, a silent audio device and the music and sounds switches
// read from the settings, the play options calm mode and tap to move) and the scene source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

namespace bake {

struct EngineConfig {
  std::filesystem::path assetFolder = BAKE_ASSET_DIR;  // scenes/, sprites/, sounds/
  std::filesystem::path dataFolder;  // settings.json lives here; empty: settings in memory only
  std::uint64_t seed = 1;
  std::string storeLinkTemplate;      // empty: the default
  std::filesystem::path sceneFolder;  // empty: assetFolder / "scenes"
};

// Installs systems and services; the registry must outlive the engine. Catalogue problems are
// written to the engine log.
void setupEngine(Engine& engine, const EngineConfig& config, const ComponentRegistry& registry);

}  // namespace bake
