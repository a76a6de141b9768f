// Shared pieces of the render tests: an engine with a sprite catalogue, log capture and a
// listener that records particle trace events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "unit/log_capture.hpp"

namespace bake::test {

struct TraceRecorder : EngineObserver {
  void onParticles(const std::string& emitter) override { events.push_back("play " + emitter); }
  void onParticlesStop(const std::string& emitter) override { events.push_back("stop " + emitter); }
  std::vector<std::string> events;
};

inline SpriteCatalog& addCatalog(Engine& e) {
  auto& catalog = e.addService(std::make_shared<SpriteCatalog>());
  catalog.add({"bowl", "bowl.svg", {2.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"flag", "flag.svg", {1.0f, 3.0f}, {0.0f, 0.0f}});
  return catalog;
}

inline void frames(Engine& e, int n, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < n; ++i) e.step(dt, dt);
}

}  // namespace bake::test
