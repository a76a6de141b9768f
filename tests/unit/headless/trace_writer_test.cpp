/*
 * Checks the JSON events that a TraceWriter makes from observer callbacks, log calls and probes.
 * The tests build a Harness, cause something on its engine and look at the trace the harness keeps
 * or at what a probe returns. withoutClock checks and drops the time keys, so that the rest can be
 * compared as a whole object, where an extra key fails as surely as a missing one. Two tests
 * attach a second writer to a string stream instead, to look at the written text and at a failing
 * stream.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "harness.hpp"
#include "platform/render/sprite.hpp"

namespace bake::testing {
namespace {

using nlohmann::json;

// The event without its clock keys, which every event carries.
json withoutClock(json e) {
  // The event is taken by value, so the erasing below leaves the kept one whole. contains comes
  // first because operator[] on a json that is not const inserts a missing key as null.
  EXPECT_TRUE(e.contains("t") && e["t"].is_number()) << e.dump();
  // The number must be stored as unsigned: a signed one fails here even when it is not negative.
  EXPECT_TRUE(e.contains("frame") && e["frame"].is_number_unsigned()) << e.dump();
  e.erase("t");
  e.erase("frame");
  return e;
}

// One row of the table: fire must cause a single event on a new engine, and expected is that event
// without its clock keys.
struct EventCase {
  const char* what;
  std::function<void(Engine&)> fire;
  json expected;
};

TEST(TraceWriter, WritesEachEventKindWithExactlyItsKeys) {
  // Turns a call on one observer into a function on an engine, which hands it to the observers
  // registered there, the harness's trace writer among them. f is captured by copy because the
  // returned function outlives this call.
  auto hub = [](auto f) { return [f](Engine& e) { e.events().each(f); }; };
  const EventCase cases[] = {
      {"scene",
       hub([](EngineObserver& o) { o.onScene("mainmenu"); }),
       {{"event", "scene"}, {"name", "mainmenu"}}},
      {"info",
       [](Engine& e) { e.log().info("in down arrow"); },
       {{"event", "log"}, {"level", "info"}, {"text", "in down arrow"}}},
      {"error",
       [](Engine& e) { e.log().error("no \"x\""); },
       {{"event", "log"}, {"level", "error"}, {"text", "no \"x\""}}},
      {"sound",
       hub([](EngineObserver& o) { o.onSound("hurrah", "hurrah"); }),
       {{"event", "sound"}, {"source", "hurrah"}, {"clip", "hurrah"}}},
      {"sound, as a source plays it",
       hub([](EngineObserver& o) {
         // With the last value false the muted key is left out, not written as false, so the event
         // equals the one from onSound.
         o.onSoundPlayed({"hurrah", "hurrah", false});
       }),
       {{"event", "sound"}, {"source", "hurrah"}, {"clip", "hurrah"}}},
      {"muted sound",
       hub([](EngineObserver& o) {
         o.onSoundPlayed({"touch", "click", true});
       }),
       {{"event", "sound"}, {"source", "touch"}, {"clip", "click"}, {"muted", true}}},
      {"sound_stop",
       hub([](EngineObserver& o) { o.onSoundStop("BgSound"); }),
       {{"event", "sound_stop"}, {"source", "BgSound"}}},
      {"particles",
       hub([](EngineObserver& o) { o.onParticles("red"); }),
       {{"event", "particles"}, {"emitter", "red"}}},
      {"particles_stop",
       hub([](EngineObserver& o) { o.onParticlesStop("steam"); }),
       {{"event", "particles_stop"}, {"emitter", "steam"}}},
      {"ad init",
       hub([](EngineObserver& o) {
         // For init the last value is written as consent and the placement is left out.
         // child_directed is true with either consent, as the next row shows.
         o.onAd({"init", 0, true});
       }),
       {{"event", "ad"}, {"call", "init"}, {"consent", true}, {"child_directed", true}}},
      {"ad init, no consent",
       hub([](EngineObserver& o) {
         o.onAd({"init", 0, false});
       }),
       {{"event", "ad"}, {"call", "init"}, {"consent", false}, {"child_directed", true}}},
      {"banner",
       hub([](EngineObserver& o) {
         // For the calls other than init it is the other way round: the placement is written, even
         // when 0, and the consent value is not.
         o.onAd({"banner", 0, false});
       }),
       {{"event", "ad"}, {"call", "banner"}, {"placement", 0}}},
      {"hide_banner",
       hub([](EngineObserver& o) {
         o.onAd({"hide_banner", 0, false});
       }),
       {{"event", "ad"}, {"call", "hide_banner"}, {"placement", 0}}},
      {"interstitial",
       hub([](EngineObserver& o) {
         o.onAd({"interstitial", 3, false});
       }),
       {{"event", "ad"}, {"call", "interstitial"}, {"placement", 3}}},
      {"setting",
       hub([](EngineObserver& o) { o.onSetting("level2_saves", 1); }),
       {{"event", "setting"}, {"key", "level2_saves"}, {"value", 1}}},
      {"store",
       hub([](EngineObserver& o) { o.onStore("https://s/?id=a%20b"); }),
       {{"event", "store"}, {"url", "https://s/?id=a%20b"}}},
      {"quit", hub([](EngineObserver& o) { o.onQuit(); }), {{"event", "quit"}}},
      {"gate",
       hub([](EngineObserver& o) { o.onGate("passed"); }),
       {{"event", "gate"}, {"state", "passed"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h("");
    // Loading the scene has already left events in the trace, so the row is judged by the growth
    // from here.
    const std::size_t before = h.trace->events().size();
    c.fire(h.engine);
    // Exactly one event may be added. ASSERT ends the test otherwise, since back() would then not
    // be the event to compare.
    ASSERT_EQ(h.trace->events().size(), before + 1);
    EXPECT_EQ(withoutClock(h.trace->events().back()), c.expected);
  }
}

TEST(TraceWriter, StampsGameTimeAndFrame) {
  Harness h("");
  // The scene load before the first frame.
  const json first = h.trace->events().front();
  EXPECT_EQ(first["event"], "scene");
  EXPECT_EQ(first["frame"], 0);
  EXPECT_EQ(first["t"], 0.0);
  // Thirty frames come to the 0.5 seconds expected below, so the runner's frame lasts a sixtieth
  // of a second.
  h.runner.frames(30);
  h.engine.log().info("half a second");
  EXPECT_EQ(h.trace->events().back()["frame"], 30);
  EXPECT_DOUBLE_EQ(h.trace->events().back()["t"].get<double>(), 0.5);
}

TEST(TraceWriter, WritesOneJsonObjectALineAndStopsListeningWhenGone) {
  Harness h("");
  std::ostringstream out;
  {
    // This writer listens beside the harness's own. With keep false it writes to the stream and
    // its events() stays empty. The stream is declared outside the block because the writer must
    // not outlive it.
    TraceWriter file(h.engine, &out, /*keep=*/false);
    h.engine.log().info("one");
    h.engine.events().each([](EngineObserver& o) { o.onSound("s", "c"); });
    EXPECT_TRUE(file.events().empty());
    EXPECT_TRUE(file.good());
  }
  // The writer has been destroyed, so this line must not reach the stream.
  h.engine.log().info("after");
  // No frame has run, hence the zero clock. Comparing text also fixes the key order, the event's
  // own keys first and the clock last, which comparing parsed objects would not show.
  EXPECT_EQ(out.str(),
            "{\"event\":\"log\",\"level\":\"info\",\"text\":\"one\",\"t\":0.0,\"frame\":0}\n"
            "{\"event\":\"sound\",\"source\":\"s\",\"clip\":\"c\",\"t\":0.0,\"frame\":0}\n");
}

TEST(TraceWriter, ReportsAStreamThatFails) {
  Harness h("");
  std::ostringstream out;
  TraceWriter file(h.engine, &out, false);
  // The stream breaks only after the writer has taken it, so good() has to notice a failure that
  // comes later, at a write.
  out.setstate(std::ios::badbit);
  h.engine.log().info("lost");
  EXPECT_FALSE(file.good());
}

// The button has a turned parent and two disabled components, words has text but no sprite, and
// sparks is inactive.
const char* kProbed = R"(
  {"name": "parent", "position": [1, 1, 0], "rotation": 90, "children": [
    {"name": "button", "position": [1, 0, 2], "rotation": 10, "scale": [2, 0.5, 1],
     "components": [
       {"type": "Sprite", "sprite": "fixture_square", "color": [1, 0.5, 0.25, 0.1],
        "sortingOrder": 4},
       {"type": "BoxCollider", "enabled": false},
       {"type": "TouchButton", "enabled": false},
       {"type": "PointerLog"}]}]},
  {"name": "words", "components": [{"type": "TextMesh", "text": "Hi", "sortingOrder": 7,
                                     "color": [0, 0, 0, 1]}]},
  {"name": "sparks", "active": false, "components": [
     {"type": "ParticleEmitter", "sortingOrder": 9}]}
)";

TEST(TraceWriter, ProbeGivesTheObjectsStateAndOnlyTheKeysItHas) {
  Harness h(kProbed);
  const json button = withoutClock(h.trace->probe("button"));
  const json expected = {
      {"event", "probe"},
      {"name", "button"},
      {"found", true},
      {"active", true},
      {"x", 1.0},  // world: the parent turns the local (1, 0) a quarter turn
      {"y", 2.0},
      {"z", 2.0},
      {"rotation", 100.0},
      {"scale_x", 2.0},
      {"scale_y", 0.5},
      {"components", {"Sprite", "PointerLog"}},
      {"color", {1.0, 0.5, 0.25, 0.1}},
      {"sorting_order", 4},
      {"sprite", "fixture_square"},
      {"collider_enabled", false},
      {"button_enabled", false},
  };
  // The local (1, 0) turned by 90 degrees is (0, 1), and the parent's (1, 1) makes it (1, 2); the
  // rotation is 90 + 10. Numbers are compared exactly, so rounding errors of the turn must not
  // show, and a float 0.1 merely widened to double would not match. Disabled components are
  // missing from the list but show in their own enabled keys.
  EXPECT_EQ(button, expected);

  const json words = withoutClock(h.trace->probe("words"));
  EXPECT_EQ(words["text"], "Hi");
  EXPECT_EQ(words["sorting_order"], 7);
  EXPECT_EQ(words["color"], json({0.0, 0.0, 0.0, 1.0}));
  for (const char* key : {"sprite", "collider_enabled", "button_enabled"})
    EXPECT_FALSE(words.contains(key)) << key;

  // An inactive object is found too, and its emitter is still listed: the list does not depend on
  // the object being active.
  const json sparks = withoutClock(h.trace->probe("sparks"));
  EXPECT_EQ(sparks["active"], false);
  EXPECT_EQ(sparks["sorting_order"], 9);
  EXPECT_EQ(sparks["components"], json({"ParticleEmitter"}));
  EXPECT_FALSE(sparks.contains("color"));

  // An unknown name still gives an event, with found false and no state keys.
  EXPECT_EQ(withoutClock(h.trace->probe("nobody")),
            json({{"event", "probe"}, {"name", "nobody"}, {"found", false}}));
  // Each probe is also a trace event.
  EXPECT_EQ(h.events("probe").size(), 4u);
}

TEST(TraceWriter, ProbeLeavesOutComponentsBeingRemoved) {
  Harness h(kProbed);
  GameObject& button = *h.engine.scene().find("button");
  // No frame runs between this and the probe, so the component must drop out of the list at once.
  button.require<PointerLog>().removeSelf();
  button.get<Sprite>()->setEnabled(false);
  const json e = h.trace->probe("button");
  // The collider and the touch button are disabled in the scene text, so nothing is left to list.
  // The result is an empty array, not null.
  EXPECT_EQ(e["components"], json::array());
  EXPECT_TRUE(e.contains("color"));  // a disabled sprite still has its colour
}

}  // namespace
}  // namespace bake::testing
