// The same script (or monkey) and seed give a byte-identical trace, run after run: nothing of
// the wall clock, of memory addresses or of the machine's folders gets into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

class Determinism : public ::testing::Test {
 protected:
  // A new empty folder in the scratch folder (a data folder of its own for each run).
  std::filesystem::path folder(const std::string& name) {
    const std::filesystem::path f = scratch_ / name;
    std::filesystem::create_directories(f);
    return f;
  }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = scratch_ / name;
    std::ofstream(file) << text;
    return file;
  }
  Outcome run(const std::vector<std::string>& args) {
    return runProgram(BAKE_BINARY, args, scratch_.path());
  }
  const std::filesystem::path& dir() const { return scratch_.path(); }

  ScratchFolder scratch_{"bakeshop-determinism", memoryBackedTemp()};

  // Plays `args` twice, each run with its own new data folder, and returns both traces.
  std::pair<std::string, std::string> twice(const std::vector<std::string>& args) {
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
      const fs::path trace = dir() / ("trace" + std::to_string(i) + ".jsonl");
      std::vector<std::string> all = args;
      all.insert(all.end(), {"--data-dir", folder("data" + std::to_string(i)).string(), "--trace",
                             trace.string()});
      const Outcome o = run(all);
      EXPECT_EQ(o.code, 0) << o.err;
      traces[i] = slurp(trace);
    }
    return {traces[0], traces[1]};
  }
};

TEST_F(Determinism, TheWholeGameScriptGivesTheSameTraceEveryRun) {
  const std::string script = (fs::path(BAKE_ASSET_DIR) / "demo" / "whole-game.script").string();
  const auto [first, second] = twice({"--headless", "--script", script});
  // The whole game: from the main menu through the three levels and home again.
  EXPECT_NE(first.find("\"name\":\"finalscene\""), std::string::npos);
  EXPECT_NE(first.find("\"key\":\"level3_saves\""), std::string::npos);
  EXPECT_TRUE(first == second) << "the two traces differ";
}

TEST_F(Determinism, TheMonkeyGivesTheSameTraceEveryRunItsSeedMattersAndItsGesturesReplay) {
  const std::vector<std::string> monkey = {"--headless", "--monkey", "1000", "--seed", "3"};
  const auto [first, second] = twice(monkey);
  EXPECT_NE(first.find("\"event\":\"monkey\""), std::string::npos);
  EXPECT_TRUE(first == second) << "the two traces differ";
  // Its gestures, played as a script from the same scene with the same seed, play the same game:
  // every event but the monkey's own notes is the same, byte for byte.
  std::string script;
  std::string game;
  std::istringstream lines(first);
  for (std::string line; std::getline(lines, line);) {
    const auto e = nlohmann::json::parse(line);
    ASSERT_NE(e["event"], "monkey_relaunch")
        << "seed 3 quits the game: choose a seed that does not";
    if (e["event"] == "monkey") {
      for (const auto& command : e["script"]) script += command.get<std::string>() + "\n";
    } else {
      game += line + "\n";
    }
  }
  const fs::path replayTrace = dir() / "replay.jsonl";
  const Outcome replay =
      run({"--headless", "--script", write("replay.script", script).string(), "--seed", "3",
           "--data-dir", folder("data-replay").string(), "--trace", replayTrace.string()});
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_TRUE(slurp(replayTrace) == game) << "the replay played another game";

  std::vector<std::string> other = monkey;
  other[4] = "4";
  other.insert(other.end(), {"--data-dir", folder("data-other").string(), "--trace",
                             (dir() / "other.jsonl").string()});
  ASSERT_EQ(run(other).code, 0);
  EXPECT_FALSE(slurp(dir() / "other.jsonl") == first) << "seeds 3 and 4 played the same game";
}

}  // namespace
}  // namespace bake
