// Engine benchmarks, run on the headless engine (no window, no drawing, no art rasterised).
//
//   BM_Frame       one Engine::step(1/60, 1/60) of a busy scene: 200 objects (nested up to three
//                  levels), 100 running tweens, 50 box colliders with trigger contacts, 10 looping
//                  particle emitters of ~50 particles each, and the pointer dragging an object.
//                  Target: under 50 microseconds a frame.
//   BM_SceneLoad   Engine::loadSceneNow of a 200-object scene file (sprites, colliders, emitters,
//                  sound sources, nested children): the file is read, parsed and checked
//                  (SceneFileSource::prepare), the previous copy unloaded and the new one made
//                  and woken (instantiate). Target: under 5 ms.
//   BM_ScenePrepare the read, parse and check alone, to show how a load divides.
//   BM_FrameObjects/N one Engine::step of the same kind of scene with N objects (200 to 1600): the
//                  busy scene's block repeated over a taller world, at the same density, plus
//                  plain sprites to make up N. Real time per frame; doubling N should cost at
//                  most twice as much (a frame's cost grows with the scene, not faster).
//   BM_WholeGame   assets/demo/whole-game.script played headless from "mainmenu" as
//                  `bakeshop --headless` plays it (the game's components, seed 1, settings in
//                  memory). The counter realtime_factor is game seconds played per second of
//                  wall time from the first scene's load to the script's end. Target: 5,000.
//
// The scene file is written into a fresh temporary folder at start-up and removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/frame_scene.hpp"
#include "fixtures/scene_file.hpp"
#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "levels/launch_game.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/tween/tween.hpp"
#include "shell/game_manager.hpp"

namespace bake::bench {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kSceneName = "benchscene";

std::filesystem::path g_sceneFolder;

// An engine set up as the game's is, with its log's errors kept so a benchmark whose scene is
// not what it should be stops with the first one instead of timing error reports.
struct BenchEngine {
  ComponentRegistry registry;
  Engine engine;
  std::vector<std::string> errors;

  BenchEngine() {
    registerPlatformComponents(registry);
    engine.log().addSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
    EngineConfig config;
    config.sceneFolder = g_sceneFolder;
    setupEngine(engine, config, registry);
  }
  bool failed(benchmark::State& state) {
    if (errors.empty()) return false;
    state.SkipWithError(("engine log: " + errors.front()).c_str());
    return true;
  }
};

std::vector<std::string> spriteNames(const Engine& engine) {
  std::vector<std::string> out;
  if (const auto* catalog = engine.findService<SpriteCatalog>())
    for (const SpriteInfo& s : catalog->all()) out.push_back(s.name);
  return out;
}

std::vector<std::string> clipNames(const Engine& engine) {
  std::vector<std::string> out;
  if (const auto* catalog = engine.findService<SoundCatalog>())
    for (const auto& [name, clip] : catalog->all()) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void BM_Frame(benchmark::State& state) {
  BenchEngine b;
  FrameScene s = buildFrameScene(b.engine, spriteNames(b.engine));
  Input& input = b.engine.input();
  input.queuePointerPress(pointerAt(s, 0));
  // Two seconds first, so every emitter holds its steady number of particles.
  std::uint64_t frame = 0;
  for (; frame < 120; ++frame) {
    input.queuePointerMove(pointerAt(s, frame));
    b.engine.step(kStep, kStep);
  }
  if (b.failed(state)) return;
  auto* pointer = b.engine.findSystem<PointerSystem>();
  if (!pointer || pointer->pressedObject() != s.dragged) {
    state.SkipWithError("the pointer is not holding the dragged object");
    return;
  }

  // Event totals so far, so that the counters below cover the timed frames only.
  auto totals = [&s] {
    struct {
      long stays = 0, changes = 0, made = 0;
    } t;
    for (const ContactCounter* c : s.counters) {
      t.stays += c->stays;
      t.changes += c->enters + c->exits;
    }
    for (const TweenDriver* d : s.drivers) t.made += d->made;
    return t;
  };
  const auto before = totals();
  std::size_t tweens = 0, particles = 0;
  for (auto _ : state) {
    input.queuePointerMove(pointerAt(s, frame++));
    b.engine.step(kStep, kStep);
    // Cheap reads, taken every frame so the counters are averages rather than one sample.
    tweens += b.engine.system<TweenRunner>().count();
    for (const ParticleEmitter* e : s.emitters) particles += e->particles().size();
  }
  if (b.failed(state)) return;
  const auto after = totals();

  const double frames = static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(b.engine.scene().size());
  state.counters["colliders"] = s.colliders;
  state.counters["tweens"] = static_cast<double>(tweens) / frames;
  state.counters["particles"] = static_cast<double>(particles) / frames;
  state.counters["stays/frame"] = static_cast<double>(after.stays - before.stays) / frames;
  state.counters["enter+exit/frame"] = static_cast<double>(after.changes - before.changes) / frames;
  state.counters["new tweens/frame"] = static_cast<double>(after.made - before.made) / frames;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FrameObjects(benchmark::State& state) {
  BenchEngine b;
  FrameScene s = buildFrameScene(b.engine, spriteNames(b.engine), static_cast<int>(state.range(0)));
  Input& input = b.engine.input();
  input.queuePointerPress(pointerAt(s, 0));
  std::uint64_t frame = 0;
  for (; frame < 120; ++frame) {
    input.queuePointerMove(pointerAt(s, frame));
    b.engine.step(kStep, kStep);
  }
  if (b.failed(state)) return;
  auto* pointer = b.engine.findSystem<PointerSystem>();
  if (!pointer || pointer->pressedObject() != s.dragged) {
    state.SkipWithError("the pointer is not holding the dragged object");
    return;
  }
  long stays = 0;
  for (const ContactCounter* c : s.counters) stays -= c->stays;
  for (auto _ : state) {
    input.queuePointerMove(pointerAt(s, frame++));
    b.engine.step(kStep, kStep);
  }
  if (b.failed(state)) return;
  for (const ContactCounter* c : s.counters) stays += c->stays;
  state.counters["objects"] = static_cast<double>(b.engine.scene().size());
  state.counters["colliders"] = s.colliders;
  state.counters["stays/frame"] =
      static_cast<double>(stays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameObjects)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The whole game, as `bakeshop --headless --script assets/demo/whole-game.script` plays it.
void BM_WholeGame(benchmark::State& state) {
  const std::string file = std::string(BAKE_ASSET_DIR) + "/demo/whole-game.script";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const ScriptParse parsed = parseScript(text.str(), file);
  if (!in || !parsed.ok()) {
    state.SkipWithError(("cannot read " + file).c_str());
    return;
  }
  const GameRegistry registry;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    // Every run is a new launch of the game.
    resetProcessState();
    Engine engine;
    LaunchOptions launch;
    launch.startScene.clear();  // loaded below, inside the timed part
    launchGame(engine, registry, launch);
    ScriptPlayer player;
    player.add(parsed.script);
    HeadlessRunner runner(engine);
    const auto began = std::chrono::steady_clock::now();
    const bool loaded = engine.loadSceneNow("mainmenu");
    const bool played = loaded && runner.play(player);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!played) {
      state.SkipWithError(loaded ? player.error().c_str() : "cannot load \"mainmenu\"");
      return;
    }
    if (engine.sceneName() != "mainmenu") {
      state.SkipWithError(
          ("the game ended in \"" + engine.sceneName() + "\", not at home").c_str());
      return;
    }
    gameSeconds += engine.time().real;
    frames += engine.time().frame;
  }
  state.counters["realtime_factor"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["us/frame"] = frames > 0 ? 1e6 * wallSeconds / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
  BenchEngine b;
  for (auto _ : state)
    if (!b.engine.loadSceneNow(kSceneName)) break;
  if (b.failed(state)) return;
  // What the last load made, to show the file is the scene it should be.
  int colliders = 0, emitters = 0, sounds = 0, sprites = 0, nested = 0;
  b.engine.scene().forEach([&](GameObject& o) {
    colliders += static_cast<int>(o.getAll<BoxCollider>().size());
    emitters += static_cast<int>(o.getAll<ParticleEmitter>().size());
    sounds += static_cast<int>(o.getAll<SoundSource>().size());
    sprites += static_cast<int>(o.getAll<Sprite>().size());
    if (o.parent() && o.parent()->parent()) ++nested;
  });
  state.counters["objects"] = static_cast<double>(b.engine.scene().size());
  state.counters["sprites"] = sprites;
  state.counters["colliders"] = colliders;
  state.counters["emitters"] = emitters;
  state.counters["sounds"] = sounds;
  state.counters["2+ deep"] = nested;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_ScenePrepare(benchmark::State& state) {
  BenchEngine b;
  std::string error;
  for (auto _ : state) {
    auto plan = b.engine.sceneSource()->prepare(kSceneName, error);
    if (!plan) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(plan);
  }
}
BENCHMARK(BM_ScenePrepare)->Unit(benchmark::kMillisecond);

// Writes the scene file into a fresh temporary folder; false (with a message) when it cannot.
bool writeSceneFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bakeshop-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "engine_bench: cannot make a temporary folder from " << pattern << "\n";
    return false;
  }
  g_sceneFolder = pattern;
  BenchEngine b;
  const auto sprites = spriteNames(b.engine);
  const auto clips = clipNames(b.engine);
  if (sprites.empty() || clips.empty()) {
    std::cerr << "engine_bench: the sprite or sound catalogue under " BAKE_ASSET_DIR " is empty\n";
    return false;
  }
  const std::filesystem::path file = g_sceneFolder / (std::string(kSceneName) + ".json");
  std::ofstream out(file);
  out << makeSceneFile(sprites, clips).dump(2) << "\n";
  out.close();
  if (!out) {
    std::cerr << "engine_bench: cannot write " << file.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace
}  // namespace bake::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bool ready = bake::bench::writeSceneFile();
  if (ready) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (!bake::bench::g_sceneFolder.empty())
    std::filesystem::remove_all(bake::bench::g_sceneFolder, ec);
  return ready ? 0 : 1;
}
