// Tap to move: the three levels played from the level selection to the party with taps only (a
// tap on a thing lifts it, a tap on its place carries it there) end as the dragged playthrough
// ends: the same steps in the same order, the same scene loads and the same saved values. And the
// lift itself: a tap lifts, a tap elsewhere puts down, a finger can still drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_scripts.hpp"
#include "platform/content/json_text.hpp"
#include "platform/core/play_options.hpp"
#include "platform/services/settings_store.hpp"
#include "support/test_player.hpp"
#include "toolkit/drag_frame.hpp"
#include "toolkit/guide_arrow.hpp"

namespace bake {
namespace {

struct Outcome {
  std::vector<std::string> steps;  // "level event object name" for every step and scene load
  nlohmann::json saved;            // settings.json at the end, without the tap switch
};

// Plays the three levels, each a new launch on the saved progress of the ones before.
Outcome playAll(bool taps) {
  TestPlayerOptions options;
  options.traceSteps = true;
  TestPlayer p(options);
  if (taps) {
    p.engine().service<SettingsStore>().setInt(PlayOptions::kTapToMoveKey, 1);
    p.engine().service<SettingsStore>().flush();
  }
  Outcome out;
  for (const char* level : {"level1.script", "level2.script", "level3.script"}) {
    SCOPED_TRACE(level);
    p.restart();
    EXPECT_EQ(tapToMove(p.engine()), taps);
    if (!p.load("selection")) return out;
    ScriptParse parsed;
    if (taps) {
      const std::filesystem::path file = fixtureScriptFolder() / "taps" / level;
      std::string text;
      EXPECT_EQ(readTextFile(file, text), FileRead::Ok) << file;
      parsed = parseScript(text, file.string());
      for (const ScriptCommand& c : parsed.script.commands)
        EXPECT_TRUE(c.op == ScriptOp::Tap || c.op == ScriptOp::Wait || c.op == ScriptOp::Probe)
            << "line " << c.line;
    } else {
      parsed = levelScript(level);
    }
    if (!parsed.ok() || !playCommands(p, parsed.script)) return out;
    p.wait(2.0);
    for (const auto& e : p.trace())
      if (e["event"] == "step" || e["event"] == "scene")
        out.steps.push_back(std::string(level) + ' ' + e["event"].get<std::string>() + ' ' +
                            e.value("object", "") + ' ' + e["name"].get<std::string>());
  }
  p.engine().service<SettingsStore>().flush();
  std::string text;
  EXPECT_EQ(readTextFile(p.dataFolder() / "settings.json", text), FileRead::Ok);
  out.saved = nlohmann::json::parse(text);
  out.saved.erase(PlayOptions::kTapToMoveKey);
  return out;
}

TEST(TapToMove, TheThreeLevelsPlayWithTapsOnlyAndEndAsTheDraggedPlay) {
  const Outcome dragged = playAll(false);
  const Outcome tapped = playAll(true);
  ASSERT_FALSE(dragged.steps.empty());
  EXPECT_EQ(tapped.steps, dragged.steps);
  EXPECT_EQ(tapped.saved, dragged.saved);
  EXPECT_EQ(dragged.saved.value("level3_saves", 0), 1);
}

class TapLift : public ::testing::Test {
 protected:
  void SetUp() override {
    p.engine().service<PlayOptions>().tapToMove = true;
    ASSERT_TRUE(p.load("donutmixing"));
    p.wait(1.0);
  }
  GameObject& salt() { return *p.find("salt"); }
  TestPlayer p{TestPlayerOptions{.traceSteps = true}};
};

// A tap lifts the salt: a little bigger, where it was, the cue arrow on the bowl; a tap on the
// table far from the bowl puts it down as it was; a finger still drags it into the bowl.
TEST_F(TapLift, ATapLiftsATapElsewherePutsDownAndAFingerStillDrags) {
  const Vec3 rest = salt().position();
  const Vec3 scale = salt().localScale();
  ASSERT_TRUE(p.tap("salt"));
  p.frames(2);
  auto* drag = salt().get<DragFrame>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->lifted());
  const float lifted = salt().localScale().x;
  EXPECT_FLOAT_EQ(lifted, scale.x * DragFrame::kLiftScale);
  EXPECT_EQ(salt().position(), rest);
  EXPECT_TRUE(cueArrowShown(p.engine().scene()));

  ASSERT_TRUE(p.tap(-4.5f, 2.5f));
  p.frames(2);
  EXPECT_FALSE(drag->lifted());
  EXPECT_LT(salt().localScale().x, lifted);  // its pulse again
  EXPECT_EQ(salt().position(), rest);
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
  EXPECT_EQ(p.events("step").size(), 0u);

  // Lifted again, then taken up by the finger: it is a drag like any other.
  ASSERT_TRUE(p.tap("salt"));
  p.frames(2);
  ASSERT_TRUE(p.drag("salt").to(-0.35f, -0.4f));
  EXPECT_LT(salt().localScale().x, lifted);
  EXPECT_EQ(salt().get<DragFrame>(), nullptr);  // dropped into the bowl
}

// A tap on the bowl carries the lifted salt into it, the salt's step running once; a finger that
// grabs the salt on its way takes it over, and its drop is the only one.
TEST_F(TapLift, ATapOnThePlaceCarriesItAndAFingerMayTakeItOnTheWay) {
  const auto target = salt().get<DragFrame>()->tapTarget();
  ASSERT_TRUE(target.has_value());
  std::vector<std::vector<std::string>> steps;
  for (bool grabbed : {false, true}) {
    SCOPED_TRACE(grabbed ? "grabbed on the way" : "carried");
    if (grabbed) {
      ASSERT_TRUE(p.load("donutmixing"));
      p.wait(1.0);
    }
    const std::size_t mark = p.mark();
    ASSERT_TRUE(p.tap("salt"));
    p.frames(2);
    ASSERT_TRUE(p.tap(target->x + 0.3f, target->y - 0.3f));
    if (grabbed) {
      p.frames(3);
      ASSERT_TRUE(p.drag("salt").to(target->x, target->y));
    }
    p.wait(1.0);
    EXPECT_EQ(salt().get<DragFrame>(), nullptr);
    EXPECT_FALSE(p.hasError(""));
    steps.emplace_back();
    for (const auto& e : p.since(mark))
      if (e["event"] == "step")
        steps.back().push_back(e["object"].get<std::string>() + "." + e["name"].get<std::string>());
  }
  EXPECT_FALSE(steps[0].empty());
  EXPECT_EQ(steps[1], steps[0]);
}

}  // namespace
}  // namespace bake
