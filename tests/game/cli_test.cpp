// The bakeshop program itself, run as a developer or a CI job runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/program_run.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

class Cli : public ::testing::Test {
 protected:
  // `env` goes before the command, e.g. "ASAN_OPTIONS=detect_leaks=0".
  Outcome run(const std::vector<std::string>& args, const std::string& env = "") {
    return runProgram(BAKE_BINARY, args, dir_, env);
  }

  fs::path write(const std::string& name, const std::string& text) {
    const fs::path file = dir_ / name;
    std::ofstream(file) << text;
    return file;
  }

  std::vector<std::string> headless(const fs::path& script) {
    return {"--headless",
            "--script",
            script.string(),
            "--scene-dir",
            (fixtureSceneFolder()).string(),
            "--start-scene",
            "tiny"};
  }

  ScratchFolder scratch_{"bakeshop-cli"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(Cli, PlaysTheTinyScriptHeadlessAndTracesWhatHappened) {
  const fs::path trace = dir_ / "trace.jsonl";
  auto args = headless(fixtureScriptFolder() / "tiny.txt");
  args.insert(args.end(), {"--trace", trace.string(), "--seed", "7"});
  const Outcome o = run(args);
  ASSERT_EQ(o.code, 0) << o.err;

  const auto events = readTrace(trace);
  ASSERT_FALSE(events.empty());
  std::uint64_t lastFrame = 0;
  for (const auto& e : events) {
    ASSERT_TRUE(e.contains("event") && e.contains("t") && e.contains("frame")) << e.dump();
    EXPECT_GE(e["frame"].get<std::uint64_t>(), lastFrame) << e.dump();
    lastFrame = e["frame"].get<std::uint64_t>();
    EXPECT_NE(e.value("level", ""), "error") << e.dump();
  }
  auto find = [&](const nlohmann::json& want) {
    for (const auto& e : events) {
      bool all = true;
      for (auto it = want.begin(); it != want.end(); ++it)
        all = all && e.contains(it.key()) && e[it.key()] == it.value();
      if (all) return e;
    }
    ADD_FAILURE() << "no event like " << want.dump();
    return nlohmann::json();
  };
  find({{"event", "scene"}, {"name", "tiny"}, {"frame", 0}});
  find({{"event", "sound"}, {"source", "circle"}, {"clip", "popup"}});
  find({{"event", "particles"}, {"emitter", "circle"}});
  // The probes come after 0.1 s of waiting, two taps, press, a 0.25 s move, release and a 0.3 s
  // drag: 6 + 2 + 2 + 1 + 15 + 1 + (1 + 18 + 1 + 1) frames.
  const auto square = find({{"event", "probe"}, {"name", "square"}});
  EXPECT_EQ(square["frame"], 48);
  EXPECT_EQ(square["found"], true);
  EXPECT_EQ(square["sprite"], "fixture_square");
  EXPECT_EQ(square["collider_enabled"], true);
  EXPECT_EQ(square["x"], -2.0);
  const auto circle = find({{"event", "probe"}, {"name", "circle"}});
  EXPECT_EQ(circle["scale_x"], 0.8);
  EXPECT_EQ(circle["color"], nlohmann::json({1.0, 0.5, 0.5, 1.0}));
  EXPECT_EQ(find({{"event", "probe"}, {"name", "label"}})["text"], "tiny");
  EXPECT_EQ(find({{"event", "probe"}, {"name", "hidden"}})["active"], false);
  EXPECT_EQ(find({{"event", "probe"}, {"name", "no such object"}})["found"], false);
  EXPECT_TRUE(o.out.empty()) << o.out;
}

TEST_F(Cli, ABadScriptFailsNamingTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"wait 0.1\n\ntap nobody\nwait 1\n", "bad.txt:3: no active object named \"nobody\""},
      {"wait 0.1\ntap\n", "bad.txt:2: wrong number of arguments (expected: tap TARGET)"},
      {"# fine\nfly away\n", "bad.txt:2: unknown command \"fly\""},
      {"screenshot a.png\n", "bad.txt:1: screenshots are off (use --screenshot-dir)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path script = write("bad.txt", c.text);
    const Outcome o = run(headless(script));
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find(script.string() + ":"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST_F(Cli, TakesScreenshotsIntoTheScreenshotFolder) {
  const fs::path script = write("shots.txt", "wait 0.1\nscreenshot tiny.png\n");
  const fs::path shots = dir_ / "shots";
  auto args = headless(script);
  args.insert(args.end(), {"--screenshot-dir", shots.string(), "--window", "320x180"});
  // The GPU driver libraries that SDL loads for the offscreen renderer keep allocations to the
  // end of the process, which a sanitizer build would report as leaks of this program.
  const Outcome o = run(args, "ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string png = slurp(shots / "tiny.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(Cli, HelpAndVersion) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--headless", "--script", "--trace", "--seed", "--data-dir",
                             "--start-scene", "--screenshot-dir", "--window", "--fullscreen",
                             "--assets", "--scene-dir", "--store-link", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // The usage line comes first, then what the game is.
  EXPECT_EQ(help.out.rfind("Usage: bakeshop [OPTIONS]\nBake Shop: make donuts", 0), 0u) << help.out;
  // The version, then the copyright and the licences, as GNU programs print them.
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out,
            "bakeshop 0.1.0\n"
            "Copyright (C) 2026 The Bake Shop developers\n"
            "License MIT <https://spdx.org/licenses/MIT.html>; the art, sounds and music\n"
            "CC BY 4.0 <https://creativecommons.org/licenses/by/4.0/>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Help or version text that cannot be written (a full disk) is a failure, not a success.
TEST_F(Cli, HelpAndVersionThatCannotBeWrittenFail) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const Outcome o =
        runProgram("sh", {"-c", "\"$0\" \"$1\" >/dev/full", BAKE_BINARY, option}, dir_);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "bakeshop: cannot write to standard output\n");
  }
}

TEST_F(Cli, BadOptionsAreUsageErrors) {
  const fs::path script = write("ok.txt", "wait 0.1\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--headless", "--script", script.string(), "--window", "12x"}, "not a size WxH"},
      {{"--headless", "--script", script.string(), "--window", "0x0"}, "not a size WxH"},
      {{"--headless", "--script", script.string(), "--seed", "soon"}, "--seed"},
      {{"--headless", "--script", script.string(), "--seed", "-1"}, "--seed"},
      {{"--headless", "--script", script.string(), "--seed", "18446744073709551616"}, "--seed"},
      {{"--headless", "--script", (dir_ / "missing.txt").string()}, "cannot read the script file"},
      {{"--headless"}, "--headless needs a --script"},
      {{"--headless", "--script", script.string(), "--trace", (dir_ / "no/such/t.jsonl").string()},
       "cannot write the trace file"},
      {{"--headless", "--script", script.string(), "--trace-steps"},
       "--trace-steps needs a --trace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = run(c.args);
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

// The steps a button's tap runs are in the trace when asked for, right after what the step did,
// and only then: other traces stay as they were.
TEST_F(Cli, TraceStepsAddsAStepEventForEachStepRunByMessage) {
  const fs::path script = write("l1.txt", "wait 0.5\ntap l1\nwait 0.5\n");
  for (const bool steps : {false, true}) {
    SCOPED_TRACE(steps ? "--trace-steps" : "without");
    const fs::path trace = dir_ / (steps ? "steps.jsonl" : "plain.jsonl");
    std::vector<std::string> args = {"--headless", "--script", script.string(), "--start-scene",
                                     "selection",  "--trace",  trace.string()};
    if (steps) args.push_back("--trace-steps");
    const Outcome o = run(args);
    ASSERT_EQ(o.code, 0) << o.err;
    std::vector<nlohmann::json> found;
    for (const auto& e : readTrace(trace))
      if (e["event"] == "step") found.push_back(e);
    if (!steps) {
      EXPECT_TRUE(found.empty()) << found.front().dump();
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["object"], "LevelSelection");
    EXPECT_EQ(found[0]["name"], "step1");
    EXPECT_EQ(found[0]["arg"], 1);
  }
}

TEST_F(Cli, AStartSceneThatDoesNotLoadIsAnError) {
  const fs::path script = write("ok.txt", "wait 0.1\n");
  for (const char* scene : {"nosuch", "../scenes/tiny"}) {
    SCOPED_TRACE(scene);
    auto args = headless(script);
    args.back() = scene;
    const Outcome o = run(args);
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("cannot load the start scene \"" + std::string(scene) + "\""),
              std::string::npos)
        << o.err;
  }
}

// The main menu's rate button, pressed by a script: the grown-ups' question comes first, unless
// --no-gate leaves it out and the store page opens at once.
TEST_F(Cli, NoGateOpensTheStorePageWithoutTheGrownUpsQuestion) {
  const fs::path script = write("rate.txt", "wait 6\ntap rate\nwait 0.5\n");
  for (const bool gate : {true, false}) {
    SCOPED_TRACE(gate ? "with the question" : "--no-gate");
    const fs::path trace = dir_ / (gate ? "gate.jsonl" : "nogate.jsonl");
    std::vector<std::string> args = {"--headless", "--script", script.string(), "--trace",
                                     trace.string()};
    if (!gate) args.push_back("--no-gate");
    const Outcome o = run(args);
    ASSERT_EQ(o.code, 0) << o.err;
    std::vector<std::string> seen;
    for (const auto& e : readTrace(trace)) {
      if (e["event"] == "gate") seen.push_back("gate " + e["state"].get<std::string>());
      if (e["event"] == "store") seen.push_back("store");
    }
    EXPECT_EQ(seen,
              gate ? std::vector<std::string>{"gate open"} : std::vector<std::string>{"store"});
  }
}

// The seed each window launch chose for itself, from its trace ("seed N"); empty when none.
std::string launchSeed(const fs::path& trace) {
  for (const auto& e : readTrace(trace))
    if (e["event"] == "log" && e["text"].get<std::string>().rfind("seed ", 0) == 0)
      return e["text"].get<std::string>().substr(5);
  return "";
}

// The first customer's order as the counter shows it: which of the order pictures "cup1".."cup3"
// and "donut1".."donut3" have grown in, from the probes at the end of a trace.
std::string firstOrder(const fs::path& trace) {
  std::string order;
  for (const auto& e : readTrace(trace))
    if (e["event"] == "probe" && e.value("scale_x", 0.0) > 0.5)
      order += e["name"].get<std::string>();
  return order;
}

// In the window every launch deals a new game; --seed keeps one repeatable, and so does a
// headless run.
TEST_F(Cli, EachWindowLaunchDealsItsOwnGameUnlessASeedIsGiven) {
  const fs::path script = write("order.txt",
                                "wait 4.5\nprobe cup1\nprobe cup2\nprobe cup3\n"
                                "probe donut1\nprobe donut2\nprobe donut3\n");
  struct Launch {
    std::string seed;   // the seed it logged, if it chose one
    std::string order;  // the first customer's order
  };
  int launches = 0;
  auto launch = [&](std::vector<std::string> extra) {
    const fs::path trace = dir_ / ("launch" + std::to_string(++launches) + ".jsonl");
    std::vector<std::string> args = {"--script",    script.string(), "--start-scene",
                                     "cashcounter", "--data-dir",    (dir_ / "data").string(),
                                     "--trace",     trace.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The window's graphics libraries keep a few allocations to the end of the process; the
    // sanitizer build reports them as leaks that are none of the game's. The window keeps its
    // pictures in a cache folder of the test's own.
    const Outcome o = run(args,
                          "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME=" +
                              shellQuoted((dir_ / "cache").string()));
    EXPECT_EQ(o.code, 0) << o.err;
    return Launch{launchSeed(trace), firstOrder(trace)};
  };
  // Five launches with no seed: five seeds, and not all the same first order (a one in 6561
  // chance for five honest deals of nine possible orders).
  std::set<std::string> seeds;
  std::set<std::string> orders;
  for (int i = 0; i < 5; ++i) {
    const Launch l = launch({});
    EXPECT_FALSE(l.seed.empty());
    EXPECT_EQ(l.order.size(), std::string("cupNdonutN").size()) << l.order;
    seeds.insert(l.seed);
    orders.insert(l.order);
  }
  EXPECT_EQ(seeds.size(), 5u);
  EXPECT_GT(orders.size(), 1u);
  // A seed given deals the same game every time, and logs no seed of its own.
  const Launch a = launch({"--seed", "5"});
  const Launch b = launch({"--seed", "5"});
  EXPECT_EQ(a.seed, "");
  EXPECT_EQ(a.order, b.order);
  EXPECT_EQ(launch({"--headless"}).seed, "");
}

// What a level's demo script left in its trace.
struct LevelRun {
  std::vector<std::string> scenes;
  std::vector<nlohmann::json> settings;
  std::vector<std::string> errors;
  nlohmann::json button;                    // a level's button, probed in the selection
  nlohmann::json lock;                      // and its padlock
  std::map<std::string, std::string> worn;  // the pictures of the treats' layers probed
};

LevelRun readLevelRun(const fs::path& trace, const std::string& button, const std::string& lock) {
  LevelRun run;
  for (const auto& e : readTrace(trace)) {
    if (e["event"] == "scene") run.scenes.push_back(e["name"]);
    if (e["event"] == "setting") run.settings.push_back(e);
    if (e["event"] == "log" && e["level"] == "error") run.errors.push_back(e["text"]);
    if (e["event"] == "probe" && e["name"] == button) run.button = e;
    if (e["event"] == "probe" && e["name"] == lock) run.lock = e;
    if (e["event"] == "probe" && e.contains("sprite") && e["name"] != button && e["name"] != lock)
      run.worn[e["name"]] = e["sprite"];
  }
  return run;
}

// The three levels, each played by its demo script exactly as a child's taps and drags would, one
// after the other on one data folder: every scene in order, levels 2 and 3 unlocked once each,
// and level 3 from the level selection through the shop and the party home to the main menu;
// nothing going wrong on the way.
TEST_F(Cli, LevelScriptsPlayTheWholeGameOneLevelAfterTheOther) {
  struct Level {
    const char* script;
    std::vector<std::string> scenes;
    const char* key;  // the saved progress it unlocks; null for none
    const char* button;
    const char* lock;
  };
  const Level levels[] = {
      {"level1.script",
       {"selection", "donutmixing", "fridgescene", "donutcutting", "donutbaking", "donutdecoration",
        "selection"},
       "level2_saves",
       "l2",
       "l2d"},
      {"level2.script",
       {"selection", "cupmixing", "mouldingcup", "cupbaking", "cupdecoration", "selection"},
       "level3_saves",
       "l3",
       "l3d"},
      {"level3.script",
       {"selection", "cashcounter", "finalscene", "mainmenu"},
       nullptr,
       "l3",
       "l3d"},
  };
  const fs::path data = dir_ / "data";
  for (const Level& level : levels) {
    SCOPED_TRACE(level.script);
    const fs::path trace = dir_ / (std::string(level.script) + ".jsonl");
    const fs::path script = fs::path(BAKE_ASSET_DIR) / "demo" / level.script;
    const Outcome o = run({"--headless", "--script", script.string(), "--start-scene", "selection",
                           "--data-dir", data.string(), "--trace", trace.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    const LevelRun r = readLevelRun(trace, level.button, level.lock);
    EXPECT_EQ(r.scenes, level.scenes);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    if (!level.key) {
      // Level 3 in a new launch on the same progress: open, and since the choices of levels 1
      // and 2 lived only in the last launch's memory, the treats wear the shop's own look.
      EXPECT_TRUE(r.settings.empty());
      ASSERT_TRUE(r.lock.is_object());
      EXPECT_EQ(r.lock["color"][3], 0.0);
      EXPECT_EQ(r.worn, (std::map<std::string, std::string>{{"cone", "pink"},
                                                            {"fruitz", "fruits (1)"},
                                                            {"sprinklez", "sprinkle (1)"},
                                                            {"sauced1", "Pink"},
                                                            {"fruitzd1", "fruits (1)"},
                                                            {"sprinklezd1", "1"}}));
      continue;
    }
    // The level is unlocked, then back in the selection its padlock opens before the child's
    // eyes, which is remembered so that it opens only once.
    ASSERT_EQ(r.settings.size(), 2u);
    EXPECT_EQ(r.settings[0]["key"], level.key);
    EXPECT_EQ(r.settings[0]["value"], 1);
    std::string shown = level.key;
    shown.replace(shown.find("_saves"), 6, "_shown");
    EXPECT_EQ(r.settings[1]["key"], shown);
    EXPECT_EQ(r.settings[1]["value"], 1);
    // Back in the selection, the next level shows open: no padlock, a live button.
    ASSERT_TRUE(r.lock.is_object());
    EXPECT_EQ(r.lock["color"][3], 0.0);
    ASSERT_TRUE(r.button.is_object());
    EXPECT_EQ(r.button["button_enabled"], true);
    EXPECT_NE(slurp(data / "settings.json").find("\"" + std::string(level.key) + "\": 1"),
              std::string::npos)
        << slurp(data / "settings.json");
  }
}

// After the party, replay leads back to the level selection and level 1 plays through again:
// every station starts afresh (its counters reset by its own start), and the level 2 already
// unlocked is not written again.
TEST_F(Cli, ReplayFromThePartyPlaysLevelOneAgain) {
  const fs::path data = dir_ / "data";
  const fs::path level1 = fs::path(BAKE_ASSET_DIR) / "demo" / "level1.script";
  ASSERT_EQ(run({"--headless", "--script", level1.string(), "--start-scene", "selection",
                 "--data-dir", data.string()})
                .code,
            0);
  const fs::path replay = write("replay.txt",
                                "wait 0.5\n"
                                "drag cupo1 chracter1\nwait 2.5\ndrag cupo2 chracter2\nwait 2.5\n"
                                "drag donuto1 chracter3\nwait 2.5\ndrag donuto2 chracter4\n"
                                "wait 5.0\ntap replay\nwait 1.5\n" +
                                    slurp(level1));
  const fs::path trace = dir_ / "replay.jsonl";
  const Outcome o = run({"--headless", "--script", replay.string(), "--start-scene", "finalscene",
                         "--data-dir", data.string(), "--trace", trace.string()});
  ASSERT_EQ(o.code, 0) << o.err;
  const LevelRun r = readLevelRun(trace, "l2", "l2d");
  EXPECT_EQ(r.scenes, (std::vector<std::string>{"finalscene", "selection", "donutmixing",
                                                "fridgescene", "donutcutting", "donutbaking",
                                                "donutdecoration", "selection"}));
  EXPECT_TRUE(r.settings.empty());
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_TRUE(r.lock.is_object());
  EXPECT_EQ(r.lock["color"][3], 0.0);
}

// The whole game as the demo plays it, from the main menu through the three levels and home
// again, only through taps, drags and the script's waits: the scenes in the order of the game's
// flow, the ads at their points, each level unlocked once, the choices of levels 1 and 2 dressing
// the shop's treats, the music started once and never stopped, nothing going wrong, and the
// player's own saved progress untouched.
TEST_F(Cli, TheDemoPlaysTheWholeGameOnProgressOfItsOwn) {
  const fs::path trace = dir_ / "demo.jsonl";
  fs::create_directories(dir_ / "tmp");
  fs::create_directories(dir_ / "home");
  const Outcome o = run({"--demo", "--headless", "--trace", trace.string()},
                        "TMPDIR=" + shellQuoted((dir_ / "tmp").string()) +
                            " XDG_DATA_HOME=" + shellQuoted((dir_ / "home").string()));
  ASSERT_EQ(o.code, 0) << o.err;

  std::vector<std::string> scenes, ads, settings, errors;
  std::map<std::string, std::string> worn;
  int musicStarts = 0, musicStops = 0;
  bool keeperAlive = false;
  for (const auto& e : readTrace(trace)) {
    const std::string kind = e["event"];
    if (kind == "scene") scenes.push_back(e["name"]);
    if (kind == "ad")
      ads.push_back(
          e["call"].get<std::string>() +
          (e.contains("placement") ? " " + std::to_string(e["placement"].get<int>()) : ""));
    if (kind == "setting")
      settings.push_back(e["key"].get<std::string>() + "=" + std::to_string(e["value"].get<int>()));
    if (kind == "log" && e["level"] == "error") errors.push_back(e["text"]);
    if (kind == "sound" && e["clip"] == "music") ++musicStarts;
    if (kind == "sound_stop" && e["source"] == "BgSound") ++musicStops;
    if (kind == "probe" && e["name"] == "BgSound") keeperAlive = e["found"] && e["active"];
    if (kind == "probe" && e.contains("sprite")) worn[e["name"]] = e["sprite"];
  }
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"mainmenu", "selection", "donutmixing", "fridgescene",
                                      "donutcutting", "donutbaking", "donutdecoration", "selection",
                                      "cupmixing", "mouldingcup", "cupbaking", "cupdecoration",
                                      "selection", "cashcounter", "finalscene", "mainmenu"}));
  EXPECT_EQ(ads, (std::vector<std::string>{"init", "interstitial 1", "banner 0", "hide_banner 0",
                                           "interstitial 3", "banner 0", "hide_banner 0",
                                           "interstitial 2", "banner 0", "hide_banner 0",
                                           "banner 0", "init"}));
  EXPECT_EQ(settings, (std::vector<std::string>{"level2_saves=1", "level2_shown=1",
                                                "level3_saves=1", "level3_shown=1"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(musicStarts, 1);
  EXPECT_EQ(musicStops, 0);
  EXPECT_TRUE(keeperAlive);
  // Level 1's sauce 2, sprinkles 4 and fruit 1; level 2's cream 6, fruit 2 and sprinkles 3.
  EXPECT_EQ(worn, (std::map<std::string, std::string>{{"sauced1", "Pink"},
                                                      {"sprinklezd1", "6"},
                                                      {"fruitzd1", "fruits (1)"},
                                                      {"cone", "pink 1"},
                                                      {"fruitz", "fruits (2)"},
                                                      {"sprinklez", "sprinkle (5)"}}));
  // Its own progress is gone with it; the player's was never written.
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
  EXPECT_TRUE(fs::is_empty(dir_ / "home"));
}

}  // namespace
}  // namespace bake
