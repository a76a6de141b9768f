// The window started and quit many times at once, under the sanitizers (this program is built in
// the sanitizer build only): each launch shows its first frame and exits, its picture workers
// busy with a cache folder that all of them share. A launch must exit cleanly every time; an
// abort at exit that one launch in a hundred meets is a failed submission in CI.
#include <gtest/gtest.h>

#include <filesystem>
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

TEST(WindowStress, StartsAndQuitsCleanlyManyTimesInParallel) {
  ScratchFolder scratch("bakeshop-stress", memoryBackedTemp());
  const fs::path cache = scratch / "cache";
  // The graphics libraries keep a few allocations to the end of the process, which are none of
  // the game's: leaks are checked by the soak instead.
  const std::string env =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BAKE_EXIT_AFTER_FIRST_FRAME=1 "
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 XDG_CACHE_HOME=" +
      shellQuoted(cache.string());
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
