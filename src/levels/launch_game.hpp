// One launch of the game, made the same way by the window, the monkey, the page, the test player,
// the soak test and the benchmarks: the engine set up with the game's components, the grown-ups'
// question on or off, the seed said when it was picked at this launch, the front end's own
// services, then the first scene.
#pragma once

#include <functional>
#include <string>

#include "platform/content/component_registry.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/core/engine.hpp"

namespace bake {

// A registry with every component type of the game, for the scene files.
class GameRegistry : public ComponentRegistry {
 public:
  GameRegistry();
};

struct LaunchOptions {
  EngineConfig config;
  std::string startScene = "mainmenu";  // empty: the caller loads the first scene itself
  bool gate = true;           // false: the store page and the corner open without the question
  bool announceSeed = false;  // logs "seed N", so a game met by chance can be played again
  // The front end's services (sound, links, storage), after the set-up and before the first
  // scene.
  std::function<void(Engine&)> prepare;
};

// Sets the engine up and loads the first scene. The registry must outlive the engine. False when
// the first scene does not load; its problems are in the engine's log.
bool launchGame(Engine& engine, const ComponentRegistry& registry, const LaunchOptions& options);

}  // namespace bake
