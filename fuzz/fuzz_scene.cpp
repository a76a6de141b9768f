// Scene files through the loader's prepare step, as a scene change reads them, with every
// component of the game registered and the game's own art and sound catalogues. A file that does
// not prepare must be refused with a message that names it; a file that prepares is loaded into a
// fresh engine and played for a moment with taps, a drag and the back key, since what the file
// set is read again as the components wake, start and update.
//
// Most byte-level changes to a scene file only make bad JSON, so half of the mutations are made
// on the document instead: one value somewhere in it becomes another of the kinds a scene file
// holds (a number at an edge, another object's name, a list cut short, a field gone), which
// reaches the components' own reading of their settings and the controllers that run on them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "fuzz_check.hpp"
#include "levels/register_game.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/content/scene_loader.hpp"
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

// What a child might do in the first second: tap the middle and the corners, drag across, press
// back.
const bake::Script& playing() {
  static const bake::Script script = [] {
    bake::ScriptParse p = bake::parseScript(
        "wait 0.1\ntap 0 0\ntap -4 -2\ntap 4 -2\ntap -4 2\ntap 4 2\npress -2 -1\n"
        "move 2 1 0.2\nrelease\nback\nwait 0.2\n",
        "play");
    FUZZ_REQUIRE(p.ok(), "the playing script does not parse");
    return p.script;
  }();
  return script;
}

// ---- mutations of the document ----

using Json = nlohmann::json;

// Every value of the document, depth first, and every string in it (names, sprites, steps).
void collect(Json& v, std::vector<Json*>& values, std::vector<std::string>& strings) {
  values.push_back(&v);
  if (v.is_string()) strings.push_back(v.get<std::string>());
  if (v.is_structured())
    for (auto& child : v) collect(child, values, strings);
}

Json numberAtAnEdge(std::minstd_rand& rng) {
  static const double kNumbers[] = {0.0,   -0.0, 1.0,   -1.0,  0.5,          2.0,          3.0,
                                    7.0,   -7.0, 100.0, 1e6,   -1e6,         1e30,         -1e30,
                                    1e38,  4e38, 1e-40, 65536, 2.5,          -2.5,         360.0,
                                    -1080, 1e9,  -1e9,  1e300, 2147483647.0, -2147483648.0};
  const double d = kNumbers[rng() % std::size(kNumbers)];
  // Whole ones also as integers, which the JSON reader keeps apart from floating ones.
  if (rng() % 2 && std::abs(d) < 1e18 && d == std::trunc(d)) return static_cast<long long>(d);
  return d;
}

// A value of another kind or at an edge of its own.
void mutate(Json& v, const std::vector<std::string>& strings, std::minstd_rand& rng) {
  switch (rng() % 8) {
    case 0:
      v = numberAtAnEdge(rng);
      return;
    case 1:
      v = strings.empty() ? Json("") : Json(strings[rng() % strings.size()]);
      return;
    case 2:
      v = nullptr;
      return;
    case 3:
      v = static_cast<bool>(rng() % 2);
      return;
    case 4:
      v = rng() % 2 ? Json::array() : Json::object();
      return;
    default:
      break;
  }
  if (v.is_number()) {
    v = v.get<double>() * (rng() % 2 ? -1.0 : 1000.0);
  } else if (v.is_array() && !v.empty()) {
    // Cut short, grown by a copy of an element, or one element changed.
    const std::size_t i = rng() % v.size();
    if (rng() % 3 == 0) {
      v.erase(i);
    } else if (rng() % 2) {
      const Json copy = v[i];
      v.push_back(copy);
    } else {
      mutate(v[i], strings, rng);
    }
  } else if (v.is_object() && !v.empty()) {
    // A field gone, or a field that the value's owner may not read.
    auto it = v.begin();
    std::advance(it, static_cast<long>(rng() % v.size()));
    if (rng() % 2)
      v.erase(it);
    else
      v[strings.empty() ? "x" : strings[rng() % strings.size()]] = numberAtAnEdge(rng);
  } else if (v.is_string()) {
    std::string s = v.get<std::string>();
    v = rng() % 2 ? std::string() : s + s;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  std::minstd_rand rng(seed);
  if (rng() % 2) return LLVMFuzzerMutate(data, size, maxSize);
  Json doc = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<Json*> values;
  std::vector<std::string> strings;
  collect(doc, values, strings);
  const int changes = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < changes; ++i) {
    mutate(*values[rng() % values.size()], strings, rng);
    // The change may have taken values away: look again.
    values.clear();
    strings.clear();
    collect(doc, values, strings);
  }
  const std::string text = doc.dump(1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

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
