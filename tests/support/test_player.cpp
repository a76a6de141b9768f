/*
 * Drives one engine for a test, frame by frame, and turns what goes wrong into a test failure at
 * the calling line. A load passes through the engine's own scene change to a scene source that
 * knows both files and texts, then plays one frame. An input call becomes a script command, which
 * the script player and the headless runner play to its end before the call returns. The queries
 * afterwards filter the trace that has been recorded since the engine started. start() builds
 * these parts and stop() takes them down, and a restart is one after the other over the same
 * registry and data folder.
 */
#include "support/test_player.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <system_error>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script_player.hpp"
#include "frontend/headless/trace_writer.hpp"
#include "levels/launch_game.hpp"
#include "platform/content/json_text.hpp"
#include "platform/content/scene_loader.hpp"
#include "shell/game_manager.hpp"

namespace bake {

// The folder is a macro that the build must define, and the two folders below derive from it.
std::filesystem::path fixtureFolder() {
  return BAKE_FIXTURE_DIR;
}
std::filesystem::path fixtureSceneFolder() {
  return fixtureFolder() / "scenes";
}
std::filesystem::path fixtureScriptFolder() {
  return fixtureFolder() / "scripts";
}

namespace {

// Keeps the file name without its directories: "/a/b/menu_test.cpp" gives "menu_test.cpp".
std::string label(const std::source_location& where) {
  return std::filesystem::path(where.file_name()).filename().string();
}

}  // namespace

// Scenes by name from the scene folder, and scenes given to the player as text under a name of
// their own, so both load through the engine's own scene change.
class TestPlayer::MemorySceneSource : public SceneSource {
 public:
  MemorySceneSource(std::filesystem::path folder, const ComponentRegistry& registry)
      : files_(std::move(folder), registry) {}

  // A stored text wins over a scene file of the same name, for as long as this source lives: after
  // a text was put under "mainmenu", loading "mainmenu" by name gives the text until restart()
  // builds a new source.
  std::unique_ptr<Plan> prepare(const std::string& name, std::string& error) override {
    auto it = texts_.find(name);
    if (it == texts_.end()) return files_.prepare(name, error);
    return files_.prepareText(it->second.text, it->second.label, error);
  }
  // A second text under the same name replaces the first.
  void put(const std::string& name, std::string text, std::string label) {
    texts_[name] = {std::move(text), std::move(label)};
  }

 private:
  struct Text {
    std::string text;
    std::string label;
  };
  SceneFileSource files_;
  std::map<std::string, Text> texts_;
};

TestPlayer::TestPlayer() : TestPlayer(TestPlayerOptions{}) {}

TestPlayer::TestPlayer(TestPlayerOptions options) : options_(std::move(options)) {
  if (options_.dataFolder.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bakeshop-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the buffer it is given, so afterwards
    // `pattern` is the folder's path. Only a folder made here is marked as owned, so a folder
    // handed in by the test outlives the player.
    if (mkdtemp(pattern.data())) {
      dataFolder_ = pattern;
      ownsDataFolder_ = true;
    } else {
      ADD_FAILURE() << "cannot make a temporary data folder from " << pattern;
    }
  } else {
    dataFolder_ = options_.dataFolder;
  }
  // Made here and not in start(), so component types a test has added are still registered after
  // restart().
  registry_ = std::make_unique<GameRegistry>();
  start();
}

TestPlayer::~TestPlayer() {
  // The engine goes before the folder it was given for its data. The removal below takes an error
  // code because an exception must not leave a destructor.
  stop();
  if (ownsDataFolder_) {
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
  }
}

// The state reset here belongs to the whole process, so starting, restarting or destroying one
// player also resets it for another that is alive.
void TestPlayer::start() {
  // Each player is a new launch of the game: the process-wide game state starts over too.
  resetProcessState();
  engine_ = std::make_unique<Engine>();
  engine_->setScreenSize(options_.screen);
  // Listening before setup, so catalogue problems are in the trace.
  trace_ =
      std::make_unique<TraceWriter>(*engine_, nullptr, true, TraceOptions{options_.traceSteps});
  LaunchOptions launch;
  launch.config.dataFolder = dataFolder_;
  launch.config.seed = options_.seed;
  launch.startScene.clear();  // each test loads the scene it plays
  launchGame(*engine_, *registry_, launch);
  auto source = std::make_unique<MemorySceneSource>(
      options_.sceneFolder.empty() ? launch.config.assetFolder / "scenes" : options_.sceneFolder,
      *registry_);
  // The plain pointer is taken before the move, which leaves `source` empty. The engine owns the
  // object from then on, so stop() clears this pointer before the engine goes.
  scenes_ = source.get();
  engine_->setSceneSource(std::move(source));
  runner_ = std::make_unique<HeadlessRunner>(*engine_);
  // Takes its frame length from the runner, so the runner must exist first.
  player_ = std::make_unique<ScriptPlayer>(runner_->frameSeconds());
  player_->setTrace(trace_.get());
}

void TestPlayer::stop() {
  player_.reset();
  runner_.reset();
  scenes_ = nullptr;
  // The trace listens to the engine, so it goes first; the engine's objects may still log as
  // they are destroyed, and nobody records that.
  trace_.reset();
  engine_.reset();
  resetProcessState();
}

void TestPlayer::restart() {
  stop();
  start();
}

// ---- loading ----

bool TestPlayer::loadWith(const std::function<bool()>& load, const std::string& what,
                          std::source_location where) {
  // Marks where this load's events begin, so the failure quotes only the errors logged by this
  // load and not those of earlier ones.
  const std::size_t before = trace().size();
  if (load()) return true;
  std::string why;
  for (std::size_t i = before; i < trace().size(); ++i) {
    // Reading a missing key of a const JSON object is undefined in this library, so the event's
    // kind is tested first and the fields that belong to that kind only after it. The queries
    // further down keep the same order.
    const auto& e = trace()[i];
    if (e["event"] == "log" && e["level"] == "error") why += "\n  " + e["text"].get<std::string>();
  }
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "cannot load " << what << why;
  return false;
}

// A failed load returns before the frame and leaves the settling flag as it was.
bool TestPlayer::loadNow(const std::string& name) {
  if (!engine_->loadSceneNow(name)) return false;
  runner_->frame();
  settleBeforePress_ = true;
  return true;
}

bool TestPlayer::tryLoad(const std::string& name) {
  return loadNow(name);
}

bool TestPlayer::tryLoadText(const std::string& json, const std::string& name) {
  scenes_->put(name, json, name + " (scene text)");
  return loadNow(name);
}

bool TestPlayer::load(const std::string& name, std::source_location where) {
  return loadWith([&] { return tryLoad(name); }, "scene \"" + name + "\"", where);
}

bool TestPlayer::loadText(const std::string& json, const std::string& name,
                          std::source_location where) {
  return loadWith([&] { return tryLoadText(json, name); }, "scene text \"" + name + "\"", where);
}

bool TestPlayer::loadFile(const std::filesystem::path& file, std::source_location where) {
  std::string text;
  if (readTextFile(file, text) != FileRead::Ok) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "cannot read the scene file " << file;
    return false;
  }
  // The scene's name is the file name without its extension: "scenes/menu.json" loads as "menu".
  // Two files with the same stem share one entry, and the later one replaces the earlier.
  const std::string name = file.stem().string();
  return loadWith(
      [&] {
        scenes_->put(name, text, file.string());
        return loadNow(name);
      },
      "scene file " + file.string(), where);
}

// ---- input ----

ScriptTarget TestPlayer::named(const std::string& name) {
  return ScriptTarget{name, {}};
}
ScriptTarget TestPlayer::point(float x, float y) {
  return ScriptTarget{"", {x, y}};
}

// Each input method ends here with a single command, which is stamped with the test's file and
// line.
bool TestPlayer::run(ScriptCommand command, std::source_location where) {
  command.file = label(where);
  command.line = static_cast<int>(where.line());
  const bool presses =
      command.op == ScriptOp::Tap || command.op == ScriptOp::Press || command.op == ScriptOp::Drag;
  // The loop looks one frame ahead. With frames of 0.02 s and presses refused until 0.25 s, it
  // plays on at 0.22 s, since 0.24 is still too early, and stops at 0.24 s, since 0.26 is past the
  // limit.
  if (presses && settleBeforePress_) {
    // A scene takes no press in its first moment: the first press after a load comes when a
    // child's first press can.
    while (engine_->input().refusesPressesUntil() > engine_->time().real + runner_->frameSeconds())
      runner_->frame();
  }
  // Cleared before the command is played, so a press that fails uses it up too. Moves, releases
  // and the back key leave it set for the press still to come.
  if (presses) settleBeforePress_ = false;
  player_->add(std::move(command));
  const bool ok = runner_->play(*player_, /*stopOnQuit=*/false);
  if (!ok) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << player_->error();
    player_->clearError();
  }
  return ok;
}

bool TestPlayer::tap(const std::string& name, std::source_location where) {
  return run({.op = ScriptOp::Tap, .target = named(name)}, where);
}
bool TestPlayer::tap(float x, float y, std::source_location where) {
  return run({.op = ScriptOp::Tap, .target = point(x, y)}, where);
}
bool TestPlayer::press(const std::string& name, std::source_location where) {
  return run({.op = ScriptOp::Press, .target = named(name)}, where);
}
bool TestPlayer::press(float x, float y, std::source_location where) {
  return run({.op = ScriptOp::Press, .target = point(x, y)}, where);
}
bool TestPlayer::moveTo(float x, float y, double seconds, std::source_location where) {
  return run({.op = ScriptOp::Move, .target = point(x, y), .seconds = seconds}, where);
}
bool TestPlayer::moveTo(const std::string& name, double seconds, std::source_location where) {
  return run({.op = ScriptOp::Move, .target = named(name), .seconds = seconds}, where);
}
bool TestPlayer::release(std::source_location where) {
  return run({.op = ScriptOp::Release}, where);
}

// Nothing is pressed yet: the returned object only keeps the name and the calling line, and its
// to() plays the whole gesture. A failure is therefore reported at the line that called drag().
TestPlayer::Drag TestPlayer::drag(const std::string& name, std::source_location where) {
  return Drag(*this, name, where);
}
bool TestPlayer::Drag::to(float x, float y, double seconds) {
  // `name` is the object to grab, while `target` is where it is dropped.
  return player_->run(
      {.op = ScriptOp::Drag, .target = point(x, y), .name = name_, .seconds = seconds}, where_);
}
bool TestPlayer::Drag::to(const std::string& target, double seconds) {
  return player_->run(
      {.op = ScriptOp::Drag, .target = named(target), .name = name_, .seconds = seconds}, where_);
}
bool TestPlayer::drag(const std::string& name, const std::string& target, double seconds,
                      std::source_location where) {
  return Drag(*this, name, where).to(target, seconds);
}

bool TestPlayer::back(std::source_location where) {
  return run({.op = ScriptOp::Back}, where);
}
bool TestPlayer::backDown(std::source_location where) {
  return run({.op = ScriptOp::BackDown}, where);
}
bool TestPlayer::backUp(std::source_location where) {
  return run({.op = ScriptOp::BackUp}, where);
}

// ---- time ----

void TestPlayer::wait(double seconds) {
  // No calling line is passed in, so the command carries "wait" in place of a test file.
  player_->add({.op = ScriptOp::Wait, .seconds = seconds, .file = "wait"});
  runner_->play(*player_, /*stopOnQuit=*/false);
}

void TestPlayer::frames(int count) {
  runner_->frames(count);
}

// The condition is tested before the time limit, so one that already holds succeeds even with a
// limit of 0, and the state after the last frame still counts.
bool TestPlayer::waitUntil(const std::function<bool()>& done, double maxSeconds) {
  const GameTime start = engine_->time();
  while (!done()) {
    // Game time, as waits count it; with the game clock stopped, real time.
    const GameTime& now = engine_->time();
    // The clock is chosen anew for each frame. If the game clock stops midway, the elapsed time
    // becomes all the real time since the start, including the part played before the stop. The
    // 1e-9 below absorbs rounding: frame times that add up to a hair under the limit would
    // otherwise cost one more frame.
    const double elapsed = now.timeScale > 0.0f ? now.game - start.game : now.real - start.real;
    if (elapsed >= maxSeconds - 1e-9) return false;
    runner_->frame();
  }
  return true;
}

// ---- the scene and the trace ----

GameObject* TestPlayer::find(const std::string& name) const {
  return engine_->scene().find(name);
}
GameObject* TestPlayer::object(const std::string& name) const {
  return engine_->scene().findAny(name);
}

nlohmann::json TestPlayer::probe(const std::string& name) {
  return trace_->probe(name);
}

const std::vector<nlohmann::json>& TestPlayer::trace() const {
  return trace_->events();
}

std::vector<nlohmann::json> TestPlayer::events(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : trace())
    if (e["event"] == kind) out.push_back(e);
  return out;
}

// Counts over the whole trace, so events of earlier scenes are included; since() with a mark
// narrows it to what came later.
int TestPlayer::count(const std::string& kind) const {
  int n = 0;
  for (const auto& e : trace())
    if (e["event"] == kind) ++n;
  return n;
}

std::vector<nlohmann::json> TestPlayer::since(std::size_t mark) const {
  const auto& all = trace();
  // A mark taken before restart() can lie beyond the new, shorter trace, where the iterator below
  // would run past the end. Otherwise the mark is the index of the first event returned: mark 5 of
  // 8 events gives events 5, 6 and 7.
  if (mark >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
}

std::vector<std::string> TestPlayer::logs(LogLevel level) const {
  // Every level other than Info is looked up as "error".
  const char* want = level == LogLevel::Info ? "info" : "error";
  std::vector<std::string> out;
  for (const auto& e : trace())
    if (e["event"] == "log" && e["level"] == want) out.push_back(e["text"].get<std::string>());
  return out;
}

bool TestPlayer::hasLog(const std::string& text) const {
  for (const auto& e : trace())
    if (e["event"] == "log" && e["text"] == text) return true;
  return false;
}

bool TestPlayer::hasError(const std::string& fragment) const {
  for (const std::string& line : logs(LogLevel::Error))
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

std::vector<TestPlayer::Sound> TestPlayer::soundEvents() const {
  std::vector<Sound> out;
  for (const auto& e : trace())
    if (e["event"] == "sound")
      out.push_back({e["source"].get<std::string>(), e["clip"].get<std::string>()});
  return out;
}

// Keeps the order of playing and the repeats, so a clip played twice is listed twice.
std::vector<std::string> TestPlayer::sounds() const {
  std::vector<std::string> out;
  for (const Sound& s : soundEvents()) out.push_back(s.clip);
  return out;
}

bool TestPlayer::played(const std::string& clip) const {
  for (const Sound& s : soundEvents())
    if (s.clip == clip) return true;
  return false;
}

}  // namespace bake
