// The three level scripts played by a child in a hurry, one station at a time: every tap tapped
// twice, every drag grabbed as its object slides in, every visible button tapped during each
// animation (see support/hurried_child.hpp). Each hurried play of a station must end as the clean
// play of the same script ends: the same scenes, every step run as often as the clean run ran it
// (once, where the game runs it once), the same saved values, no error line.
#include <gtest/gtest.h>
#include <array>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/headless/monkey_invariants.hpp"
#include "frontend/headless/script.hpp"
#include "platform/content/json_text.hpp"
#include "support/hurried_child.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Steps a child may run as often as they like: a decoration is chosen again and again until it
// pleases, and a burst of taps on the choice buttons chooses every one of them in turn.
const std::set<std::string> kMeantRepeats = {
    "DonutDecoration.changebar",    "DonutDecoration.changesauce", "DonutDecoration.changesprinkle",
    "DonutDecoration.changefruite", "CupDecoration.changebar",     "CupDecoration.changesauce",
    "CupDecoration.changesprinkle", "CupDecoration.changefruite",
};

struct Level {
  const char* script;
  const char* progress;  // settings.json before it: the levels before it played
};
const Level kLevels[] = {
    {"level1.script", "{}"},
    {"level2.script", "{\"level2_saves\": 1}"},
    {"level3.script", "{\"level2_saves\": 1, \"level3_saves\": 1}"},
};

struct Case {
  int level;  // index into kLevels
  const char* station;
  Hurry hurry;
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.station << ", " << hurryName(c.hurry);
}

// Hurried plays the game does not hold up under yet, each with what goes wrong. Such a case runs
// and is skipped while it still fails as described; once it ends like the clean run it fails, so
// that its line here is taken out.
struct KnownFault {
  const char* station;
  Hurry hurry;
  const char* why;
};
// None today: each hurried play ends as the clean one.
constexpr std::array<KnownFault, 0> kKnownFaults{};

const KnownFault* knownFault(const Case& c) {
  for (const KnownFault& k : kKnownFaults)
    if (c.station == std::string(k.station) && c.hurry == k.hurry) return &k;
  return nullptr;
}

std::vector<ScriptCommand> levelCommands(const Level& level) {
  const fs::path file = fs::path(BAKE_ASSET_DIR) / "demo" / level.script;
  std::string text;
  EXPECT_EQ(readTextFile(file, text), FileRead::Ok) << file;
  const ScriptParse parsed = parseScript(text, file.filename().string());
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front());
  return parsed.script.commands;
}

// One play of a level from the level selection, on the saved progress of the levels before it.
struct LevelPlay {
  PlayOutcome outcome;
  std::vector<int> visits;  // the scene visit each command began in
  int gestures = 0;         // hurried gestures made
  std::string problem;
  std::string rule;  // the first of the monkey's station rules the play broke
  std::vector<std::string> notes;
};

LevelPlay playLevel(const Level& level, Hurry hurry, int station,
                    const std::vector<int>* cleanVisits) {
  TestPlayerOptions options;
  options.traceSteps = true;
  TestPlayer p(options);
  { std::ofstream(p.dataFolder() / "settings.json") << level.progress; }
  p.restart();  // so the store reads the progress written above
  LevelPlay play;
  if (!p.load("selection")) return play;
  // The monkey's rules watch too, none of them awaited: a clean play breaks none, and a hurried
  // one that goes wrong says which.
  InvariantWatch rules(p.engine(), gameInvariants());
  rules.onScene(p.engine().sceneName());
  HurriedChild child(p, hurry, station, /*seed=*/static_cast<std::uint64_t>(station) + 1);
  play.problem = child.play(levelCommands(level), cleanVisits, [&] { rules.afterFrame(); });
  // What the last scene does as it starts (a padlock that opens, and says so in the settings)
  // ends before the outcome is read, however quickly the child got there.
  p.wait(2.0);
  play.rule = rules.problem();
  play.visits = child.visits();
  play.gestures = child.gestures();
  play.outcome = outcomeOf(p.trace(), kMeantRepeats);
  play.outcome.rests = child.rests();
  play.notes = child.notes();
  return play;
}

const LevelPlay& cleanPlay(int level) {
  static std::map<int, LevelPlay> plays;
  auto it = plays.find(level);
  if (it == plays.end())
    it = plays.emplace(level, playLevel(kLevels[level], Hurry::None, -1, nullptr)).first;
  return it->second;
}

class HurriedChildTest : public ::testing::TestWithParam<Case> {};

// The clean plays themselves: the scripts play through with no error, and every station shows in
// them, so the hurried cases below each have a station visit to hurry.
TEST(HurriedChildClean, EachLevelScriptPlaysCleanlyThroughItsStations) {
  const std::vector<std::vector<std::string>> scenes = {
      {"selection", "donutmixing", "fridgescene", "donutcutting", "donutbaking", "donutdecoration",
       "selection"},
      {"selection", "cupmixing", "mouldingcup", "cupbaking", "cupdecoration", "selection"},
      {"selection", "cashcounter", "finalscene", "mainmenu"},
  };
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(kLevels[level].script);
    const LevelPlay& clean = cleanPlay(level);
    EXPECT_EQ(clean.problem, "");
    std::vector<std::string> seen;
    for (const auto& v : clean.outcome.visits) seen.push_back(v.scene);
    EXPECT_EQ(seen, scenes[level]);
    EXPECT_TRUE(clean.outcome.errors.empty()) << clean.outcome.errors.front();
    EXPECT_EQ(clean.rule, "");
  }
}

TEST_P(HurriedChildTest, EndsAsTheCleanPlayEnds) {
  const Case c = GetParam();
  const LevelPlay& clean = cleanPlay(c.level);
  ASSERT_EQ(clean.problem, "");
  int station = -1;
  for (std::size_t i = 0; i < clean.outcome.visits.size(); ++i)
    if (clean.outcome.visits[i].scene == c.station) station = static_cast<int>(i);
  ASSERT_GE(station, 0) << c.station << " is not in the clean play";
  const LevelPlay hurried = playLevel(kLevels[c.level], c.hurry, station, &clean.visits);
  // A second tap that would land in the next scene once it takes taps is left out, so a station
  // whose one tap is its Next may double nothing.
  if (c.hurry != Hurry::DoubleTaps) {
    EXPECT_GT(hurried.gestures, 0)
        << c.station << ", " << hurryName(c.hurry) << ": nothing hurried";
  }
  std::vector<std::string> wrong = outcomeDifferences(clean.outcome, hurried.outcome);
  if (!hurried.problem.empty()) wrong.insert(wrong.begin(), "the play stopped: " + hurried.problem);
  if (!hurried.rule.empty()) wrong.push_back(hurried.rule);
  wrong.insert(wrong.end(), hurried.notes.begin(), hurried.notes.end());
  std::string report;
  for (const auto& line : wrong) report += "\n  " + line;
  if (const KnownFault* known = knownFault(c)) {
    ASSERT_FALSE(wrong.empty()) << c.station << ", " << hurryName(c.hurry)
                                << ": ends as the clean play now; take it off the known faults";
    GTEST_SKIP() << "known fault: " << known->why << report;
  }
  EXPECT_TRUE(wrong.empty()) << c.station << ", " << hurryName(c.hurry) << ":" << report;
}

std::vector<Case> allCases() {
  const std::vector<std::vector<const char*>> stations = {
      {"donutmixing", "fridgescene", "donutcutting", "donutbaking", "donutdecoration"},
      {"cupmixing", "mouldingcup", "cupbaking", "cupdecoration"},
      {"cashcounter", "finalscene"},
  };
  std::vector<Case> cases;
  for (int level = 0; level < 3; ++level)
    for (const char* station : stations[level])
      for (Hurry h : {Hurry::DoubleTaps, Hurry::EarlyDrags, Hurry::ButtonBursts})
        if (h != Hurry::EarlyDrags || !std::string_view(station).ends_with("decoration"))
          cases.push_back({level, station, h});  // the decorations are chosen by taps alone
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Stations, HurriedChildTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = std::string(info.param.station) + "_";
                           for (char ch : hurryName(info.param.hurry))
                             if (ch != ' ') name += ch;
                           return name;
                         });

}  // namespace
}  // namespace bake
