// Monkey mode: random gestures at a child's pace, through the real program and on the real
// input path; what counts as a fault, what does not, and what the report gives to replay it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/monkey.hpp"
#include "frontend/headless/monkey_invariants.hpp"
#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "levels/launch_game.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "shell/game_manager.hpp"
#include "support/program_run.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Small scenes of their own: a screen-wide button whose press ends in a step's missing object
// ("missing"), in a message nobody answers ("fault"), or in the exit dialog's Yes ("quit").
fs::path monkeyScenes() {
  return fs::path(__FILE__).parent_path() / "fixtures" / "monkey";
}

class Monkey : public ProgramTest {
 protected:
  std::vector<std::string> monkey(const std::string& scene, int events, int seed,
                                  const fs::path& trace) {
    return {"--headless",
            "--monkey",
            std::to_string(events),
            "--seed",
            std::to_string(seed),
            "--scene-dir",
            monkeyScenes().string(),
            "--start-scene",
            scene,
            "--data-dir",
            folder("data-" + scene).string(),
            "--trace",
            trace.string()};
  }

  static std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& all,
                                          const std::string& kind) {
    std::vector<nlohmann::json> some;
    for (const auto& e : all)
      if (e["event"] == kind) some.push_back(e);
    return some;
  }
};

TEST_F(Monkey, AStepStoppedByAMissingObjectIsNoFault) {
  const fs::path trace = dir() / "missing.jsonl";
  const Outcome o = run(monkey("missing", 300, 5, trace));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  // One summary line: the events, the launches, the scenes, the game time.
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
  EXPECT_NE(o.out.find("300 events, seed 5, 1 launch, 1 scene visited (missing), "),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find(" game seconds"), std::string::npos) << o.out;

  const auto all = readTrace(trace);
  int missing = 0;
  for (const auto& e : only(all, "log"))
    if (e["level"] == "error" && e["text"] == "mainmenu has no privacy notice panel") ++missing;
  EXPECT_GT(missing, 10) << "the button's step should have met its missing panel many times";
  // Every event is in the trace, numbered, with the script lines that played it.
  const auto played = only(all, "monkey");
  ASSERT_EQ(played.size(), 300u);
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i]["n"], i + 1);
    EXPECT_FALSE(played[i]["script"].empty());
  }
}

TEST_F(Monkey, AFaultStopsTheRunWithAReportWhoseEventsReplayIt) {
  const fs::path trace = dir() / "fault.jsonl";
  const Outcome o = run(monkey("fault", 300, 5, trace));
  ASSERT_EQ(o.code, 1) << o.out << o.err;
  EXPECT_EQ(o.out, "");
  const std::string error = "no component of \"Menu\" answers the message \"nosuchstep\"";
  EXPECT_NE(o.err.find("bakeshop --monkey: fault at event "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(" of 300 (seed 5, start scene \"fault\", launch 1)"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("scene \"fault\", game time "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("problem: an error in the log: " + error), std::string::npos) << o.err;
  // The run stopped at the event that met it.
  const auto played = only(readTrace(trace), "monkey");
  ASSERT_FALSE(played.empty());
  EXPECT_NE(o.err.find("fault at event " + played.back()["n"].dump() + " of"), std::string::npos);
  // The screen is all button, so the first press meets the fault: the report's events are the
  // whole run, and played as a script from the same scene they meet it again.
  ASSERT_LE(played.size(), 10u) << o.err;
  const std::string report = o.err.substr(o.err.find("\n#") + 1);
  const fs::path script = write("replay.script", report);
  const fs::path replayTrace = dir() / "replay.jsonl";
  const Outcome replay =
      run({"--headless", "--script", script.string(), "--seed", "5", "--scene-dir",
           monkeyScenes().string(), "--start-scene", "fault", "--trace", replayTrace.string()});
  ASSERT_EQ(replay.code, 0) << replay.err;
  bool met = false;
  for (const auto& e : only(readTrace(replayTrace), "log")) met = met || e["text"] == error;
  EXPECT_TRUE(met) << report;
}

TEST_F(Monkey, WhenTheGameQuitsItStartsAgainAndEveryEventIsPlayed) {
  const fs::path trace = dir() / "quit.jsonl";
  const Outcome o = run(monkey("quit", 60, 5, trace));
  ASSERT_EQ(o.code, 0) << o.err;
  const auto all = readTrace(trace);
  const auto relaunches = only(all, "monkey_relaunch");
  ASSERT_GE(relaunches.size(), 2u) << "Yes covers the screen: the game quits again and again";
  EXPECT_NE(o.out.find("60 events, seed 5, " + std::to_string(relaunches.size() + 1) +
                       " launches, 1 scene visited (quit)"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(only(all, "monkey").size(), 60u);
  // Each quit is followed by a new launch in the start scene, numbered in turn.
  int launch = 1;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]["event"] != "monkey_relaunch") continue;
    EXPECT_EQ(all[i]["launch"], ++launch);
    ASSERT_GT(i, 0u);
    EXPECT_EQ(all[i - 1]["event"], "quit");
    auto next = std::find_if(all.begin() + static_cast<long>(i), all.end(),
                             [](const nlohmann::json& e) { return e["event"] == "scene"; });
    ASSERT_NE(next, all.end());
    EXPECT_EQ((*next)["name"], "quit");
    EXPECT_EQ((*next)["frame"], 0);
  }
}

TEST_F(Monkey, BadMonkeyOptionsAreUsageErrors) {
  const std::string scenes = monkeyScenes().string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--monkey", "0"}, "--monkey: \"0\" is not a number of events from 1 to"},
      {{"--headless", "--monkey", "many"}, "--monkey: \"many\" is not a number of events"},
      {{"--headless", "--monkey", "-5"}, "--monkey: \"-5\" is not a number of events"},
      {{"--monkey", "10"}, "--monkey plays with no window: add --headless"},
      {{"--headless", "--monkey", "10", "--script", "x.script"},
       "--monkey plays its own events: leave out --script"},
      {{"--headless", "--monkey", "10", "--demo"},
       "--monkey plays its own events: leave out --demo"},
      {{"--headless", "--monkey", "10", "--screenshot-dir", "shots"},
       "--monkey plays its own events: leave out --screenshot-dir"},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.args);
    EXPECT_EQ(o.code, 2) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // A start scene that does not load is a failure of the run, named.
  const Outcome o =
      run({"--headless", "--monkey", "10", "--scene-dir", scenes, "--start-scene", "nosuchscene"});
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("cannot load the start scene \"nosuchscene\""), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("the game did not start in \"nosuchscene\""), std::string::npos) << o.err;
}

// ---- the gestures themselves, on the real scenes ----

// Whether a press at this world point reaches an enabled collider.
bool pressesACollider(Engine& engine, Vec2 world) {
  Camera* camera = Camera::main(engine);
  if (!camera) return false;
  const Vec3 s = camera->worldToScreen({world.x, world.y, 0.0f});
  const Ray ray = camera->screenRay({s.x, s.y});
  bool hit = false;
  engine.scene().forEachActive([&](GameObject& o) {
    for (const auto& c : o.components()) {
      const auto* box = dynamic_cast<const BoxCollider*>(c.get());
      if (box && box->enabled() && !box->removed() && box->raycast(ray)) hit = true;
    }
  });
  return hit;
}

TEST(MonkeyGestures, AreAChildsAndTheirPressesOnObjectsLandOnThem) {
  std::map<std::string, int> kinds;
  for (const std::string scene : {"mainmenu", "donutmixing", "mouldingcup", "cashcounter"}) {
    SCOPED_TRACE(scene);
    TestPlayer p;
    ASSERT_TRUE(p.load(scene));
    MonkeyGenerator generator(7, scene);
    HeadlessRunner runner(p.engine());
    ScriptPlayer player(runner.frameSeconds());
    for (int n = 0; n < 150; ++n) {
      const MonkeyGesture g = generator.next(p.engine());
      ++kinds[g.kind];
      std::string text;
      for (const auto& line : g.lines) text += line + "\n";
      const ScriptParse parsed = parseScript(text, "gesture");
      ASSERT_TRUE(parsed.ok()) << text;
      const auto& c = parsed.script.commands;
      ASSERT_GE(c.size(), 2u) << text;
      // After every gesture a child's pause: a twentieth of a second to a little over a half.
      EXPECT_EQ(c.back().op, ScriptOp::Wait) << text;
      EXPECT_GE(c.back().seconds, 0.05) << text;
      EXPECT_LE(c.back().seconds, 0.6) << text;
      if (g.kind == "tap_object" || g.kind == "drag_object") {
        EXPECT_TRUE(pressesACollider(p.engine(), c.front().target.world)) << text;
      }
      if (g.kind == "drag" || g.kind == "drag_object") {
        // Press, one to three glides of several frames each, release.
        ASSERT_GE(c.size(), 4u) << text;
        EXPECT_EQ(c.front().op, ScriptOp::Press);
        EXPECT_EQ(c[c.size() - 2].op, ScriptOp::Release) << text;
        for (std::size_t i = 1; i + 2 < c.size(); ++i) {
          EXPECT_EQ(c[i].op, ScriptOp::Move) << text;
          EXPECT_GE(c[i].seconds, 0.1) << text;
        }
      }
      if (g.kind == "long_press") {
        ASSERT_EQ(c.size(), 4u) << text;
        EXPECT_EQ(c[1].op, ScriptOp::Wait);
        EXPECT_GE(c[1].seconds, 1.0) << text;
        EXPECT_LE(c[1].seconds, 3.0) << text;
      }
      // Played as it was written, as the monkey plays it (on past a quit: the scene stays).
      player.add(parsed.script);
      runner.play(player, false);
      ASSERT_FALSE(player.failed()) << player.error();
    }
  }
  for (const std::string kind : {"tap", "tap_object", "drag", "drag_object", "long_press", "back"})
    EXPECT_GT(kinds[kind], 0) << kind;
}

// The stations' rules, held in the run itself (a table of its own here, over the scene whose
// button's step meets a missing object): a step run more often than a rule allows stops the run
// with a report naming the rule, the step and the count; a rule awaiting a fix is only noted
// after the summary, and the run plays on.
TEST(MonkeyRules, ABrokenRuleStopsTheRunUnlessItsFaultIsAwaited) {
  constexpr StepLimit kTwice[] = {{"Menu.okBtn", 2}};
  const SceneInvariants table[] = {{"missing", kTwice, {}, {}}};
  const AwaitedFix awaited[] = {{"missing: Menu.okBtn", "a fixture's fault"}};
  const GameRegistry registry;
  for (const bool awaiting : {false, true}) {
    SCOPED_TRACE(awaiting ? "awaiting its fix" : "a new fault");
    ScratchFolder data;
    std::unique_ptr<Engine> engine;
    MonkeyConfig config;
    config.events = 300;
    config.seed = 5;
    config.startScene = "missing";
    config.invariants = table;
    config.awaiting =
        awaiting ? std::span<const AwaitedFix>(awaited) : std::span<const AwaitedFix>();
    {
      MonkeyRun run(config, [&](const std::function<void(Engine&)>& listen) {
        engine.reset();
        resetProcessState();
        engine = std::make_unique<Engine>();
        listen(*engine);
        LaunchOptions launch;
        launch.config.sceneFolder = monkeyScenes();
        launch.config.dataFolder = data.path();
        launch.startScene = "missing";
        if (!launchGame(*engine, registry, launch)) return MonkeyLaunch{};
        return MonkeyLaunch{engine.get(), nullptr};
      });
      const bool ok = run.play();
      if (awaiting) {
        EXPECT_TRUE(ok) << run.report();
        EXPECT_NE(run.report().find("\n  known fault met (awaiting its fix): missing: Menu.okBtn"),
                  std::string::npos)
            << run.report();
      } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(run.report().find("problem: a rule of \"missing\" broken: Menu.okBtn ran 3 "
                                    "times in one visit; it runs at most 2"),
                  std::string::npos)
            << run.report();
        EXPECT_NE(run.report().find("the last events as script lines"), std::string::npos);
      }
    }
    engine.reset();
    resetProcessState();
  }
}

}  // namespace
}  // namespace bake
