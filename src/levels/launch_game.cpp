/*
 * Brings up the engine from the launch options and runs the optional preparation before the first
 * scene loads.
 */
#include "levels/launch_game.hpp"

#include <memory>

#include "levels/register_game.hpp"
#include "shell/parental_gate.hpp"

namespace bake {

GameRegistry::GameRegistry() {
  registerGame(*this);
}

bool launchGame(Engine& engine, const ComponentRegistry& registry, const LaunchOptions& options) {
  setupEngine(engine, options.config, registry);
  if (!options.gate) engine.addService(std::make_shared<GateSettings>(GateSettings{false}));
  if (options.prepare) options.prepare(engine);
  if (options.announceSeed) engine.log().info("seed " + std::to_string(options.config.seed));
  // With an empty start scene nothing is loaded here and the launch still returns true.
  return options.startScene.empty() || engine.loadSceneNow(options.startScene);
}

}  // namespace bake
