// Scene files through the loader's prepare step, as a scene change reads them, with every
// component of the game registered and the game's own art and sound catalogues. A file that does
// not prepare must be refused with a message that names it; a file that prepares is loaded into a
// fresh engine and played for a moment with a tap, a drag and the back key, since what the file
// set is read again as the components wake, start and update.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_check.hpp"
#include "levels/register_game.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/frontend/headless/headless_runner.hpp"
#include "platform/frontend/headless/script.hpp"
#include "platform/frontend/headless/script_player.hpp"
#include "shell/game_manager.hpp"

namespace {

const std::string kScene = "fuzzed";
const std::string kLabel = "fuzzed.json";

// The fuzzed text under its own name; any other name (a scene the fuzzed one moves on to) is a
// scene of the game.
class FuzzedSource : public bake::SceneSource {
 public:
  FuzzedSource(const std::string& text, const bake::ComponentRegistry& registry)
      : text_(text), files_(bake::EngineConfig{}.assetFolder / "scenes", registry) {}
  std::unique_ptr<Plan> prepare(const std::string& name, std::string& error) override {
    if (name == kScene) return files_.prepareText(text_, kLabel, error);
    return files_.prepare(name, error);
  }

 private:
  const std::string& text_;
  bake::SceneFileSource files_;
};

const bake::ComponentRegistry& registry() {
  static const bake::ComponentRegistry r = [] {
    bake::ComponentRegistry made;
    bake::registerGame(made);
    return made;
  }();
  return r;
}

// What a child might do in the first second: tap the middle, drag across, press back.
const bake::Script& playing() {
  static const bake::Script script = [] {
    bake::ScriptParse p = bake::parseScript(
        "wait 0.1\ntap 0 0\npress -2 -1\nmove 2 1 0.2\nrelease\nback\nwait 0.2\n", "play");
    FUZZ_REQUIRE(p.ok(), "the playing script does not parse");
    return p.script;
  }();
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Prepared alone first: a refusal must name the file.
  {
    std::string error;
    bake::SceneFileSource files(bake::EngineConfig{}.assetFolder / "scenes", registry());
    const auto plan = files.prepareText(text, kLabel, error);
    if (!plan) {
      FUZZ_REQUIRE(bake::fuzz::startsWith(error, kLabel + ": "),
                   "an error without its file: " + error);
      return 0;
    }
  }

  bake::resetProcessState();
  {
    bake::Engine engine;
    engine.setScreenSize({1280.0f, 720.0f});
    bake::setupEngine(engine, bake::EngineConfig{}, registry());
    engine.setSceneSource(std::make_unique<FuzzedSource>(text, registry()));
    FUZZ_REQUIRE(engine.loadSceneNow(kScene), "a scene that prepared once did not load");
    bake::HeadlessRunner runner(engine);
    bake::ScriptPlayer player(runner.frameSeconds());
    player.add(playing());
    // A point off the screen or a missing camera fails the tap; the frames run on regardless.
    while (player.beforeFrame(engine)) runner.frame();
    if (player.failed()) runner.frames(30);
  }
  bake::resetProcessState();
  return 0;
}
