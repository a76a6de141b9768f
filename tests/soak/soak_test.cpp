// The whole game, launched fifty times in one process on one data folder, as a child who plays it
// to the end and opens it again would: each launch a new engine, a new component registry and the
// process-wide state back to a new launch's, then the demo script from the main menu, exactly as
// `bakeshop --headless --script assets/demo/whole-game.script` plays it. Every launch must play
// the same game without an error, and what a launch leaves behind must not add up: the resident
// memory after the last launch stays within a small margin of what it was after the second, and
// under LeakSanitizer nothing a launch allocated is left unreachable.
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "levels/launch_game.hpp"
#include "platform/content/json_text.hpp"
#include "shell/game_manager.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define BAKE_SOAK_UNDER_ASAN 1
#else
#define BAKE_SOAK_UNDER_ASAN 0
#endif

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr int kLaunches = 50;
// Measured in the debug build: the process holds about 4.7 MiB before the first launch and
// 6.2 MiB after it (the first launch also pages in code and fills the allocator's caches), and
// from the second launch to the fiftieth the resident size moves by less than 0.05 MiB and the
// heap in use by less than 8 KiB (blocks the allocator keeps cached per size, which still count
// as in use). A whole launch needs about 1.5 MiB. The margins are some twenty times those
// movements: a launch that kept 22 KiB of resident memory, or 3 KiB of heap, would cross them
// within the fifty.
constexpr long kRssMarginBytes = 1L << 20;
constexpr long kHeapMarginBytes = 128L << 10;

// Resident memory of this process, and the bytes the allocator has handed out and not had back.
struct Memory {
  long rss = 0;
  long heap = 0;
};

Memory memoryNow() {
  Memory m;
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2) m.rss = resident * sysconf(_SC_PAGESIZE);
    std::fclose(f);
  }
  m.heap = static_cast<long>(mallinfo2().uordblks);
  return m;
}

// The most this process has had resident at once ("VmHWM"), in bytes.
long peakRss() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}

// What one launch did that the soak checks.
struct Launch {
  std::vector<std::string> scenes;
  std::vector<std::string> errors;
  std::string scriptFailure;
};

class SceneRecorder : public EngineObserver {
 public:
  explicit SceneRecorder(std::vector<std::string>& scenes) : scenes_(&scenes) {}
  void onScene(const std::string& name) override { scenes_->push_back(name); }

 private:
  std::vector<std::string>* scenes_;
};

// One launch of the program: what main() does for a headless run with a script.
Launch launch(const Script& script, const fs::path& data) {
  Launch result;
  resetProcessState();
  {
    Engine engine;
    engine.setScreenSize({1280.0f, 720.0f});
    engine.log().addSink([&](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) result.errors.push_back(text);
    });
    SceneRecorder scenes(result.scenes);
    engine.events().add(&scenes);
    const GameRegistry registry;
    LaunchOptions options;
    options.config.dataFolder = data;
    if (launchGame(engine, registry, options)) {
      ScriptPlayer player;
      player.add(script);
      HeadlessRunner runner(engine);
      if (!runner.play(player)) result.scriptFailure = player.error();
    } else {
      result.scriptFailure = "the main menu does not load";
    }
    engine.events().remove(&scenes);
  }
  resetProcessState();
  return result;
}

std::string mib(long bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// AddressSanitizer's allocator does not report to mallinfo2.
constexpr bool kHeapCounted = !BAKE_SOAK_UNDER_ASAN;

void printRow(const std::string& label, const Memory& m) {
  if (kHeapCounted)
    std::printf("%6s  %7s  %10ld\n", label.c_str(), mib(m.rss).c_str(), m.heap);
  else
    std::printf("%6s  %7s\n", label.c_str(), mib(m.rss).c_str());
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bakeshop-soak-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  fs::path data_;
};

TEST_F(Soak, FiftyLaunchesPlayTheSameGameAndKeepNoMemory) {
  const fs::path file = fs::path(BAKE_ASSET_DIR) / "demo" / "whole-game.script";
  std::string text;
  ASSERT_EQ(readTextFile(file, text), FileRead::Ok) << file;
  const ScriptParse parsed = parseScript(text, file.string());
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front();

  const std::vector<std::string> wholeGame = {
      "mainmenu",     "selection",   "donutmixing",     "fridgescene",
      "donutcutting", "donutbaking", "donutdecoration", "selection",
      "cupmixing",    "mouldingcup", "cupbaking",       "cupdecoration",
      "selection",    "cashcounter", "finalscene",      "mainmenu"};

  std::vector<Memory> after;
  const Memory before = memoryNow();
  std::printf("launch  rss MiB%s\n", kHeapCounted ? "  heap bytes" : "");
  printRow("before", before);
  for (int n = 1; n <= kLaunches; ++n) {
    const Launch l = launch(parsed.script, data_);
    ASSERT_EQ(l.scriptFailure, "") << "launch " << n;
    ASSERT_EQ(l.scenes, wholeGame) << "launch " << n;
    ASSERT_TRUE(l.errors.empty()) << "launch " << n << ": " << l.errors.front();
    after.push_back(memoryNow());
    printRow(std::to_string(n), after.back());
    std::fflush(stdout);
#if BAKE_SOAK_UNDER_ASAN
    // Everything a launch made is gone with its engine: anything still allocated and out of
    // reach now was lost by this launch.
    if (n == 1 || n == kLaunches) {
      ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory lost by launch " << n;
    }
#endif
  }

  std::printf("peak resident memory %s MiB\n", mib(peakRss()).c_str());
#if BAKE_SOAK_UNDER_ASAN
  // AddressSanitizer keeps freed memory in quarantine and adds its shadow, so the resident size
  // says nothing about the game here: this build checks for leaks instead, above.
  std::printf("resident memory is checked in builds without AddressSanitizer\n");
#else
  const Memory& second = after[1];
  const Memory& last = after.back();
  EXPECT_LE(last.rss, second.rss + kRssMarginBytes)
      << "resident memory grew from " << mib(second.rss) << " MiB after launch 2 to "
      << mib(last.rss) << " MiB after launch " << kLaunches;
  EXPECT_LE(last.heap, second.heap + kHeapMarginBytes)
      << "the heap in use grew from " << second.heap << " bytes after launch 2 to " << last.heap
      << " bytes after launch " << kLaunches;
#endif
}

}  // namespace
}  // namespace bake
