// A player for tests: one engine set up like the game's (real art and sounds, every game
// component, seed 1, a fresh data folder), driven frame by frame with the same input code the
// `--script` command uses, and a recorded trace to assert on.
//
//   TestPlayer p;                       // or TestPlayer p({.sceneFolder = fixtureSceneFolder()});
//   p.registry().add<MyProbe>("MyProbe");  // extra component types, before the first load
//   ASSERT_TRUE(p.load("mainmenu"));    // or p.loadFile(path) / p.loadText(json)
//   p.tap("Play");                      // press on the object's collider centre, release
//   p.press("bowl"); p.moveTo(1.0f, 0.5f, 0.6f); p.release();
//   p.drag("bowl").to(1.0f, 0.5f);      // press, glide 0.6 s, hold one frame, release
//   p.drag("salt", "bowl");
//   p.back(); p.wait(2.5); p.frames(3);
//   EXPECT_TRUE(p.waitUntil([&] { return p.find("Next") != nullptr; }, 5.0));
//   EXPECT_TRUE(p.hasLog("in down arrow"));
//   EXPECT_EQ(p.count("sound"), 2);
//   nlohmann::json probe = p.probe("bowl");   // the same event `probe NAME` writes
//   p.restart();                        // a new launch on the same data folder
//
// Input commands return false (and add a test failure naming the calling line) when they cannot
// run: a name with no active object, a point off the screen, no camera.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/headless/script.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

namespace bake {

class HeadlessRunner;
class ScriptPlayer;
class TraceWriter;

// The fixture folders of the test suite.
std::filesystem::path fixtureFolder();        // tests/fixtures
std::filesystem::path fixtureSceneFolder();   // tests/fixtures/scenes
std::filesystem::path fixtureScriptFolder();  // tests/fixtures/scripts

struct TestPlayerOptions {
  std::uint64_t seed = 1;
  // Where scenes loaded by name come from; empty: the game's own (assets/scenes).
  std::filesystem::path sceneFolder;
  // Where settings.json lives; empty: a new temporary folder, removed with the player.
  std::filesystem::path dataFolder;
  Vec2 screen{1280.0f, 720.0f};
  // The trace's "step" events (every step run by message), off as in the game's traces.
  bool traceSteps = false;
};

class TestPlayer {
 public:
  TestPlayer();
  explicit TestPlayer(TestPlayerOptions options);
  ~TestPlayer();
  TestPlayer(const TestPlayer&) = delete;
  TestPlayer& operator=(const TestPlayer&) = delete;

  // Every game component is registered; add test-only types here before loading a scene.
  ComponentRegistry& registry() { return *registry_; }
  Engine& engine() { return *engine_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Loads a scene at once, by name (from the scene folder), from a file, or from JSON text
  // (`name` is the scene's name in the trace), and plays its first frame, so every component has
  // started and run one update: the scene as a child first sees it. A scene takes no press in its
  // first quarter second, so the first press (tap, drag) after a load first plays the frames until
  // the scene takes it. A scene that does not load
  // is a test failure (the loader's message is in it) and plays no frame; the try* forms only
  // return false.
  bool load(const std::string& name, std::source_location where = std::source_location::current());
  bool loadFile(const std::filesystem::path& file,
                std::source_location where = std::source_location::current());
  bool loadText(const std::string& json, const std::string& name = "inline",
                std::source_location where = std::source_location::current());
  bool tryLoad(const std::string& name);
  bool tryLoadText(const std::string& json, const std::string& name = "inline");

  // A new launch: the engine and the process-wide game state start over, the data folder (and
  // so the saved progress) stays. The trace starts empty. Load a scene afterwards.
  void restart();

  // Input, exactly as a script plays it. A TARGET is an active object's name (its collider's
  // centre, or its position) or a world point.
  bool tap(const std::string& name, std::source_location where = std::source_location::current());
  bool tap(float x, float y, std::source_location where = std::source_location::current());
  bool press(const std::string& name, std::source_location where = std::source_location::current());
  bool press(float x, float y, std::source_location where = std::source_location::current());
  bool moveTo(float x, float y, double seconds = kDefaultGlideSeconds,
              std::source_location where = std::source_location::current());
  bool moveTo(const std::string& name, double seconds = kDefaultGlideSeconds,
              std::source_location where = std::source_location::current());
  bool release(std::source_location where = std::source_location::current());

  class Drag {
   public:
    bool to(float x, float y, double seconds = kDefaultGlideSeconds);
    bool to(const std::string& target, double seconds = kDefaultGlideSeconds);

   private:
    friend class TestPlayer;
    Drag(TestPlayer& p, std::string name, std::source_location where)
        : player_(&p), name_(std::move(name)), where_(where) {}
    TestPlayer* player_;
    std::string name_;
    std::source_location where_;
  };
  Drag drag(const std::string& name, std::source_location where = std::source_location::current());
  bool drag(const std::string& name, const std::string& target,
            double seconds = kDefaultGlideSeconds,
            std::source_location where = std::source_location::current());

  bool back(std::source_location where = std::source_location::current());
  bool backDown(std::source_location where = std::source_location::current());
  bool backUp(std::source_location where = std::source_location::current());

  // Time.
  void wait(double seconds);
  void frames(int count);
  void frame() { frames(1); }
  // Runs frames until `done` holds (checked before each frame); false when maxSeconds of game
  // time pass first.
  bool waitUntil(const std::function<bool()>& done, double maxSeconds);

  // The scene.
  GameObject* find(const std::string& name) const;    // active objects only
  GameObject* object(const std::string& name) const;  // active or not
  // The probe event `probe NAME` writes (also added to the trace).
  nlohmann::json probe(const std::string& name);

  // The recorded trace (every event since the engine started, see the trace format).
  const std::vector<nlohmann::json>& trace() const;
  std::vector<nlohmann::json> events(const std::string& kind) const;
  int count(const std::string& kind) const;
  // A position in the trace, and the events recorded after it.
  std::size_t mark() const { return trace().size(); }
  std::vector<nlohmann::json> since(std::size_t mark) const;
  // Log lines of one level, in order; whether an exact line was logged (either level).
  std::vector<std::string> logs(LogLevel level) const;
  bool hasLog(const std::string& text) const;
  bool hasError(const std::string& fragment) const;  // an error line containing the fragment
  // Sounds played: their clip names, or the source and clip of each.
  std::vector<std::string> sounds() const;
  struct Sound {
    std::string source;
    std::string clip;
  };
  std::vector<Sound> soundEvents() const;
  bool played(const std::string& clip) const;

 private:
  void start();
  void stop();
  bool loadNow(const std::string& name);
  bool loadWith(const std::function<bool()>& load, const std::string& what,
                std::source_location where);
  bool run(ScriptCommand command, std::source_location where);
  static ScriptTarget named(const std::string& name);
  static ScriptTarget point(float x, float y);

  TestPlayerOptions options_;
  std::filesystem::path dataFolder_;
  bool ownsDataFolder_ = false;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TraceWriter> trace_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<ScriptPlayer> player_;
  class MemorySceneSource;
  MemorySceneSource* scenes_ = nullptr;  // owned by the engine
  bool settleBeforePress_ = false;       // loaded, and no press or wait since
};

}  // namespace bake
