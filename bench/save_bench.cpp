// The frame that saves progress, on a disk whose fsync takes 50, 200 or 500 ms.
//
//   BM_SavingFrame/MS  in level 1's decoration scene, the frame in which the Next button's step
//                      runs: it unlocks level 2 (a save) and loads the level selection, as a
//                      child's tap on Next does. The settings store is the game's own, on a data
//                      folder of the benchmark's own, with its fsync replaced by a test double that
//                      sleeps MS milliseconds and then syncs (the file and then its folder are
//                      synced on every save). Between frames, untimed, the scene is loaded again
//                      and level 2 locked again (a save of its own). Real time per frame; the
//                      counter worst_ms is the slowest of the 20 frames. Target: under 33 ms,
//                      whatever the disk.
//
// When the benchmark ends the game's quit is played too: the store waits for its last save, and
// the file must then hold level 2 unlocked.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/donut/donutdecoration.hpp"
#include "levels/launch_game.hpp"
#include "platform/services/settings_store.hpp"
#include "shell/game_manager.hpp"
#include "shell/saved_progress.hpp"

namespace bake::bench {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrames = 20;

// A new folder under the system's temporary folder, removed with what is in it.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bakeshop-save-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~DataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What the settings file holds for level 2; -1 when it holds no such number.
int savedLevel2(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  return doc.is_object() && doc.contains(kLevel2Key) && doc[kLevel2Key].is_number_integer()
             ? doc[kLevel2Key].get<int>()
             : -1;
}

void BM_SavingFrame(benchmark::State& state) {
  const std::chrono::milliseconds fsyncTakes(state.range(0));
  DataFolder data;
  if (data.path().empty()) {
    state.SkipWithError("cannot make a data folder");
    return;
  }
  double worst = 0;
  std::vector<std::string> errors;
  {
    resetProcessState();
    const GameRegistry registry;
    Engine engine;
    engine.log().addSink([&](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
    LaunchOptions launch;
    launch.config.dataFolder = data.path();
    launch.startScene.clear();  // no scene: only the settings store is timed
    launchGame(engine, registry, launch);
    auto& store = engine.service<SettingsStore>();
    store.useSync([fsyncTakes](int fd) {
      std::this_thread::sleep_for(fsyncTakes);
      return ::fsync(fd);
    });
    for (auto _ : state) {
      state.PauseTiming();
      store.setInt(kLevel2Key, 0);
      GameObject* controller = nullptr;
      if (engine.loadSceneNow("donutdecoration")) {
        engine.step(kStep, kStep);  // the scene's first frame
        controller = engine.scene().findAny("DonutDecoration");
      }
      auto* decoration = controller ? controller->get<donutdecoration>() : nullptr;
      if (!decoration || !errors.empty()) {
        state.SkipWithError(errors.empty() ? "no decoration scene" : errors.front().c_str());
        break;
      }
      engine.invoke(*decoration, "nextbtn", 0.0);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      engine.step(kStep, kStep);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      worst = std::max(worst, took.count());
      if (engine.sceneName() != "selection" || store.getInt(kLevel2Key) != 1) {
        state.SkipWithError("the frame did not unlock level 2 and load the level selection");
        break;
      }
    }
    resetProcessState();
  }  // the game quits: the store waits for its last save
  state.counters["worst_ms"] = worst;
  if (!errors.empty())
    state.SkipWithError(errors.front().c_str());
  else if (savedLevel2(data.path() / "settings.json") != 1)
    state.SkipWithError("the settings file does not hold level 2 unlocked after the quit");
}
BENCHMARK(BM_SavingFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bake::bench

BENCHMARK_MAIN();
