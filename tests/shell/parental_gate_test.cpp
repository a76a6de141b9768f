// The grown-ups' question's sums, and the sound switches as a launch reads them from the settings.
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_mix.hpp"
#include "shell/parental_gate.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

TEST(GateQuestion, TwoNumbersFromFiveToNineWithTwoNearMissesAroundTheSum) {
  std::set<int> numbers, rightButtons, misses;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    Random dice(seed);
    const GateQuestion q = makeGateQuestion(dice);
    SCOPED_TRACE(std::to_string(q.a) + " + " + std::to_string(q.b));
    for (int n : {q.a, q.b}) {
      EXPECT_GE(n, 5);
      EXPECT_LE(n, 9);
      numbers.insert(n);
    }
    ASSERT_GE(q.right, 0);
    ASSERT_LE(q.right, 2);
    rightButtons.insert(q.right);
    EXPECT_EQ(q.answers[q.right], q.sum());
    std::set<int> shown(q.answers.begin(), q.answers.end());
    EXPECT_EQ(shown.size(), 3u) << "two buttons show the same number";
    for (int i = 0; i < 3; ++i) {
      if (i == q.right) continue;
      const int off = q.answers[i] - q.sum();
      EXPECT_TRUE(off == -2 || off == -1 || off == 1 || off == 2) << off;
      misses.insert(off);
    }
  }
  // Every number, every button and every kind of near miss comes up.
  EXPECT_EQ(numbers, (std::set<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(rightButtons, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(misses, (std::set<int>{-2, -1, 1, 2}));
}

// A launch reads the music and sounds switches from the settings file it finds.
TEST(SoundSwitches, ALaunchReadsThemFromTheSettingsAndFallsBackToOn) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no settings file
    bool music, sounds;
    bool reported;  // an unreadable file is reported and set aside
  };
  const Case cases[] = {
      {"a new installation", nullptr, true, true, false},
      {"progress only", R"({"level2_saves": 1})", true, true, false},
      {"music off", R"({"music": 0})", false, true, false},
      {"sounds off", R"({"music": 1, "sounds": 0})", true, false, false},
      {"both off", R"({"music": 0, "sounds": 0, "level3_saves": 1})", false, false, false},
      {"a value other than 0 or 1 counts as on", R"({"music": 7, "sounds": -1})", true, true,
       false},
      {"a broken file", R"({"music": 0,)", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bakeshop-switches-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    if (c.file) std::ofstream(folder / "settings.json") << c.file;
    {
      TestPlayer p({.dataFolder = folder});
      const auto& mix = p.engine().service<AudioMix>();
      EXPECT_EQ(mix.on(SoundChannel::Music), c.music);
      EXPECT_EQ(mix.on(SoundChannel::Sounds), c.sounds);
      EXPECT_EQ(p.hasError("settings.json"), c.reported);
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace bake
