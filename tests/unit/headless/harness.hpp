// An engine set up as the game sets it up (platform components only), a scene given as text, a
// trace in memory, and the script player over the headless runner.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script_player.hpp"
#include "frontend/headless/trace_writer.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/content/scene_loader.hpp"

namespace bake::testing {

// Notes every pointer event its object gets, with the frame and the pointer's screen position.
class PointerLog : public Component {
 public:
  std::string_view typeName() const override { return "PointerLog"; }
  struct Event {
    std::string kind;
    std::uint64_t frame = 0;
    Vec2 pointer;
  };
  std::vector<Event> events;
  void pointerDown() override { note("down"); }
  void pointerDrag() override { note("drag"); }
  void pointerUp() override { note("up"); }

 private:
  void note(const char* kind) {
    events.push_back({kind, engine().time().frame, engine().input().pointerPosition()});
  }
};

// A stand-in with the touch button's type name, for the probe's "button_enabled".
class FakeTouchButton : public Component {
 public:
  std::string_view typeName() const override { return "TouchButton"; }
};

// One scene, from text.
class TextSceneSource : public SceneSource {
 public:
  TextSceneSource(const ComponentRegistry& registry, std::string text)
      : files_("", registry), text_(std::move(text)) {}
  std::unique_ptr<Plan> prepare(const std::string&, std::string& error) override {
    return files_.prepareText(text_, "scene.json", error);
  }

 private:
  SceneFileSource files_;
  std::string text_;
};

// A camera at the origin (1280 x 720 pixels show x -5.33..5.33, y -3..3: 120 pixels a unit).
inline const char* kCameraObject =
    R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "halfHeight": 3}]})";

struct Harness {
  explicit Harness(const std::string& objects, bool withCamera = true) {
    registerPlatformComponents(registry);
    registry.add<PointerLog>("PointerLog");
    registry.add<FakeTouchButton>("TouchButton");
    trace = std::make_unique<TraceWriter>(engine, nullptr, true);
    setupEngine(engine, EngineConfig{}, registry);
    const std::string list =
        withCamera ? std::string(kCameraObject) + (objects.empty() ? "" : ", " + objects) : objects;
    engine.setSceneSource(
        std::make_unique<TextSceneSource>(registry, R"({"objects": [)" + list + "]}"));
    EXPECT_TRUE(engine.loadSceneNow("test"));
    player.setTrace(trace.get());
  }

  // Lets the scene's first moment pass, in which it takes no press.
  void settle() { runner.runSeconds(Engine::kSceneSettleSeconds); }

  // Plays a script to its end; false when it failed (error() says why).
  bool play(const std::string& text) {
    ScriptParse parsed = parseScript(text, "test.txt");
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    player.add(parsed.script);
    return runner.play(player);
  }

  PointerLog& log(const std::string& name) {
    return engine.scene().findAny(name)->require<PointerLog>();
  }
  // The screen pixel of a world point.
  static Vec2 pixel(float x, float y) { return {640.0f + 120.0f * x, 360.0f + 120.0f * y}; }

  std::vector<nlohmann::json> events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace->events())
      if (e.value("event", "") == kind) out.push_back(e);
    return out;
  }

  ComponentRegistry registry;
  Engine engine;
  std::unique_ptr<TraceWriter> trace;
  HeadlessRunner runner{engine};
  ScriptPlayer player;
};

}  // namespace bake::testing
