// The window started and quit many times at once, under the sanitizers (this program is built in
// the sanitizer build only): each launch shows its first frame and exits, its picture workers
// busy with a cache folder that all of them share. A launch must exit cleanly every time; an
// abort at exit that one launch in a hundred meets is a failed submission in CI. Such an abort
// came from calls into glibc's allocator, which the sanitizer has replaced: a watch preloaded
// into every launch ends it at the first such call, so that one launch shows what only a rare
// timing would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Launches at once, and rounds of them: 32 launches of about 0.8 s of CPU each under the
// sanitizers.
constexpr int kAtOnce = 8;
constexpr int kRounds = 4;

// The sanitizer's runtime library this program was started with; empty when it is linked in.
std::string sanitizerRuntime() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string file = line.substr(path);
    const std::string name = fs::path(file).filename().string();
    if (name.rfind("libasan.so", 0) == 0 || name.rfind("libclang_rt.asan", 0) == 0) return file;
  }
  return "";
}

TEST(WindowStress, StartsAndQuitsCleanlyManyTimesInParallel) {
  ScratchFolder scratch("bakeshop-stress", memoryBackedTemp());
  const fs::path cache = scratch / "cache";
  // The graphics libraries keep a few allocations to the end of the process, which are none of
  // the game's: leaks are checked by the soak instead.
  std::string env =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BAKE_EXIT_AFTER_FIRST_FRAME=1 "
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 XDG_CACHE_HOME=" +
      shellQuoted(cache.string());
  // The sanitizer's runtime must come first; without one to name, no watch.
  const std::string runtime = sanitizerRuntime();
  if (!runtime.empty())
    env += " LD_PRELOAD=" + shellQuoted(runtime + ":" + std::string(BAKE_ALLOCATOR_WATCH));
  for (int round = 0; round < kRounds; ++round) {
    std::vector<Outcome> outcomes(kAtOnce);
    std::vector<fs::path> folders;
    for (int i = 0; i < kAtOnce; ++i) {
      folders.push_back(scratch / ("launch" + std::to_string(round) + "-" + std::to_string(i)));
      fs::create_directories(folders.back() / "data");
    }
    std::vector<std::thread> launches;
    for (int i = 0; i < kAtOnce; ++i)
      launches.emplace_back([&, i] {
        outcomes[i] = runProgram(BAKE_BINARY, {"--data-dir", (folders[i] / "data").string()},
                                 folders[i], env);
      });
    for (std::thread& t : launches) t.join();
    for (int i = 0; i < kAtOnce; ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", launch " + std::to_string(i));
      EXPECT_EQ(outcomes[i].code, 0) << outcomes[i].err;
      EXPECT_EQ(outcomes[i].err.find("Fatal"), std::string::npos) << outcomes[i].err;
      EXPECT_EQ(outcomes[i].err.find("Sanitizer"), std::string::npos) << outcomes[i].err;
    }
  }
}

}  // namespace
}  // namespace bake
