// The command line: the game in a window, or a script played with no window (--headless).
#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/monkey.hpp"
#include "frontend/headless/script_player.hpp"
#include "frontend/headless/trace_writer.hpp"
#include "frontend/sdl/sdl_frontend.hpp"
#include "frontend/sdl/shipped_pictures.hpp"
#include "levels/launch_game.hpp"
#include "platform/content/asset_folder.hpp"
#include "platform/content/json_text.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/translations.hpp"
#include "shell/game_manager.hpp"

namespace {

// What --version prints, as GNU programs print it: the name and version, the copyright and the
// licences.
constexpr const char* kVersion =
    "bakeshop " BAKE_VERSION
    "\n"
    "Copyright (C) 2026 The Bake Shop developers\n"
    "License MIT <https://spdx.org/licenses/MIT.html>; the art, sounds and music\n"
    "CC BY 4.0 <https://creativecommons.org/licenses/by/4.0/>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";
constexpr int kExitFailure = 1;  // a script or scene that fails while the game runs
constexpr int kExitUsage = 2;    // bad options or files named on the command line

struct Options {
  bool headless = false;
  std::string script;
  std::string monkeyText;  // --monkey N: play N random events
  std::uint64_t monkey = 0;
  std::string trace;
  bool traceSteps = false;  // the trace has a "step" event for every step run by message
  std::string seedText = "1";
  std::uint64_t seed = 1;
  bool freshSeed = false;  // chosen at this launch, not given
  bool demo = false;       // play assets/demo/whole-game.script on progress of its own
  std::string dataDir;
  std::string startScene = "mainmenu";
  std::string screenshotDir;
  std::string window = "1280x720";
  bool fullscreen = false;
  std::string assets;
  std::string sceneDir;
  std::string storeLink;
  std::string language;  // --language: the grown-ups' texts' language; empty: the system's
  bool noGate = false;   // no grown-ups' question in front of the store page and the corner
  int width = 1280;
  int height = 720;
};

// --help begins with the usage line, the one-line description after it.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App*) const override { return ""; }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    return CLI::Formatter::make_usage(app, name) + app->get_description() + "\n";
  }
};

int usageError(const std::string& message) {
  std::cerr << "bakeshop: " << message << "\n(run bakeshop --help for the options)\n";
  return kExitUsage;
}

// A whole number from 0 to 2^64 - 1, digits only.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return ec == std::errc() && end == text.data() + text.size();
}

// A seed of its own for each launch: the platform's entropy mixed with the clock.
std::uint64_t freshSeed() {
  std::random_device entropy;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return ((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy()) ^ now;
}

bool parseSize(const std::string& text, int& width, int& height) {
  static const std::regex kSize("([0-9]{1,5})x([0-9]{1,5})");
  std::smatch m;
  if (!std::regex_match(text, m, kSize)) return false;
  width = std::stoi(m[1].str());
  height = std::stoi(m[2].str());
  return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

// Creates the folder when it is missing; false when it cannot be a folder.
bool ensureFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

// Screenshots are drawn by the SDL renderer offscreen, made on the first `screenshot` command at
// the engine's screen size.
bake::ScreenshotTaker screenshotTaker(bake::Engine& engine, const std::string& folder,
                                      std::shared_ptr<bake::ScreenshotRenderer>& renderer) {
  return [&engine, folder, &renderer](const std::string& file, std::string& error) {
    if (!renderer) {
      const bake::Vec2 size = engine.screenSize();
      renderer = bake::ScreenshotRenderer::create(engine, static_cast<int>(size.x),
                                                  static_cast<int>(size.y), false, error);
      if (!renderer) return false;
    }
    return renderer->save((std::filesystem::path(folder) / file).string(), error);
  };
}

// A new folder under the system's temporary folder, removed with everything in it when the
// object goes; an empty path when it cannot be made.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bakeshop-demo-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bake::LaunchOptions launchOptions(const Options& o) {
  bake::LaunchOptions launch;
  launch.config.assetFolder = o.assets;
  if (!o.sceneDir.empty()) launch.config.sceneFolder = o.sceneDir;
  launch.config.seed = o.seed;
  launch.config.storeLinkTemplate = o.storeLink;
  launch.config.dataFolder = o.dataDir;
  // The grown-ups' texts in the system's language in the window; headless runs stay in English,
  // so what they draw is the same on every machine.
  launch.config.languages = !o.language.empty() ? o.language
                            : o.headless        ? std::string()
                                                : bake::systemLanguagePreferences();
  launch.startScene = o.startScene;
  launch.gate = !o.noGate;
  return launch;
}

// --monkey: random gestures at a child's pace until N are played or one meets a fault. When the
// game quits (the exit dialog's Yes), it is launched again on the same saved progress and the
// gestures go on. The game's log goes to the trace only: a long run logs a great many missing
// objects, and the report says what matters.
int runMonkey(const Options& o) {
  if (!o.dataDir.empty() && !ensureFolder(o.dataDir))
    return usageError("cannot use the data folder " + o.dataDir);
  std::ofstream traceFile;
  if (!o.trace.empty()) {
    traceFile.open(o.trace, std::ios::out | std::ios::trunc);
    if (!traceFile) return usageError("cannot write the trace file " + o.trace);
  }
  const bake::GameRegistry registry;
  const bake::LaunchOptions launch = launchOptions(o);
  std::unique_ptr<bake::Engine> engine;
  std::unique_ptr<bake::TraceWriter> trace;
  const auto endLaunch = [&] {
    // The next launch reads what this one saved; a save that failed goes into the trace.
    if (engine) engine->service<bake::SettingsStore>().flush();
    // The trace listens to the engine, so it goes first.
    trace.reset();
    engine.reset();
    bake::resetProcessState();
  };
  bake::MonkeyLauncher launcher = [&](const std::function<void(bake::Engine&)>& listen) {
    endLaunch();
    engine = std::make_unique<bake::Engine>();
    engine->setScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
    if (traceFile.is_open())
      trace = std::make_unique<bake::TraceWriter>(*engine, &traceFile, false,
                                                  bake::TraceOptions{o.traceSteps});
    listen(*engine);
    if (!bake::launchGame(*engine, registry, launch)) {
      std::cerr << "bakeshop: cannot load the start scene \"" << o.startScene << "\"\n";
      return bake::MonkeyLaunch{};
    }
    return bake::MonkeyLaunch{engine.get(), trace.get()};
  };
  bake::MonkeyConfig monkey;
  monkey.events = o.monkey;
  monkey.seed = o.seed;
  monkey.startScene = o.startScene;
  bool ok = false;
  std::string report;
  {
    bake::MonkeyRun run(monkey, launcher);
    ok = run.play();
    report = run.report();
  }
  const bool traceGood = !trace || trace->good();
  endLaunch();
  if (!ok) {
    std::cerr << report;
    return kExitFailure;
  }
  if (!traceGood) {
    std::cerr << "bakeshop: writing the trace file " << o.trace << " failed\n";
    return kExitFailure;
  }
  std::cout << report << '\n';
  return 0;
}

int run(const Options& o) {
  if (o.monkey > 0) return runMonkey(o);
  std::optional<bake::Script> script;
  if (!o.script.empty()) {
    std::string text;
    if (bake::readTextFile(o.script, text) != bake::FileRead::Ok)
      return usageError("cannot read the script file " + o.script);
    bake::ScriptParse parsed = bake::parseScript(text, o.script);
    if (!parsed.ok()) {
      for (const auto& e : parsed.errors) std::cerr << e << '\n';
      return kExitFailure;
    }
    script = std::move(parsed.script);
  }
  if (o.headless && !script) return usageError("--headless needs a --script (or --monkey) to play");
  if (!o.dataDir.empty() && !ensureFolder(o.dataDir))
    return usageError("cannot use the data folder " + o.dataDir);
  if (!o.screenshotDir.empty() && !ensureFolder(o.screenshotDir))
    return usageError("cannot use the screenshot folder " + o.screenshotDir);

  std::ofstream traceFile;
  if (!o.trace.empty()) {
    traceFile.open(o.trace, std::ios::out | std::ios::trunc);
    if (!traceFile) return usageError("cannot write the trace file " + o.trace);
  }

  bake::Engine engine;
  engine.setScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
  engine.log().addSink([](bake::LogLevel level, const std::string& text) {
    std::cerr << (level == bake::LogLevel::Info ? "[info] " : "[error] ") << text << '\n';
  });
  // Listening before setup, so catalogue problems are in the trace too.
  std::unique_ptr<bake::TraceWriter> trace;
  if (traceFile.is_open())
    trace = std::make_unique<bake::TraceWriter>(engine, &traceFile, false,
                                                bake::TraceOptions{o.traceSteps});

  const bake::GameRegistry registry;
  bake::LaunchOptions launch = launchOptions(o);
  bake::EngineConfig& config = launch.config;
  // The demo never touches the player's saved progress: it keeps its own in a new temporary
  // folder, removed when it ends.
  std::optional<TemporaryFolder> demoData;
  if (o.demo && o.dataDir.empty()) {
    demoData.emplace();
    if (demoData->path().empty()) return usageError("--demo: cannot make a temporary folder");
    config.dataFolder = demoData->path();
  }
  if (config.dataFolder.empty() && !o.headless) {
    // The window keeps progress where the platform keeps an application's settings; when no
    // such folder can be made, the game plays on with progress in memory, and says so.
    const bake::PreferencesFolder preferences = bake::preferencesFolder();
    config.dataFolder = preferences.folder;
    std::string problems;
    for (const std::string& p : preferences.problems)
      problems += (problems.empty() ? "" : "; ") + p;
    if (preferences.folder.empty())
      engine.log().error("progress will not be kept: no folder for it can be made (" + problems +
                         "); what is unlocked now is forgotten when the game closes");
    else if (!problems.empty())
      engine.log().info("progress is kept in " + preferences.folder + " (" + problems + ")");
  }
  // So that a game met in the window can be played again with --seed.
  launch.announceSeed = o.freshSeed;
  // The window launches the game beside its own start; a headless run launches it here.
  bool launched = false;
  const auto launchNow = [&](bake::Engine& e) {
    launched = bake::launchGame(e, registry, launch);
    if (!launched)
      std::cerr << "bakeshop: cannot load the start scene \"" << o.startScene << "\"\n";
    return launched;
  };
  if (o.headless && !launchNow(engine)) return kExitFailure;

  bake::ScriptPlayer player;
  std::shared_ptr<bake::ScreenshotRenderer> renderer;
  if (script) {
    player.add(*script);
    player.setTrace(trace.get());
    if (!o.screenshotDir.empty())
      player.setScreenshotTaker(screenshotTaker(engine, o.screenshotDir, renderer));
  }

  int code = 0;
  if (o.headless) {
    bake::HeadlessRunner runner(engine);
    runner.play(player);
  } else {
    bake::WindowOptions window;
    window.width = o.width;
    window.height = o.height;
    window.fullscreen = o.fullscreen;
    window.screenshotDir = o.screenshotDir;
    window.shippedPictures = bake::findShippedPictures(bake::runningBinary("bakeshop"), o.assets);
    window.launch = launchNow;
    bake::FrameDriver driver;
    if (script) driver = [&player](bake::Engine& e) { return player.beforeFrame(e); };
    code = bake::runWindow(engine, window, driver);
    if (!launched) return kExitFailure;
  }
  renderer.reset();
  // The last save may still be on its way to the disk: the game ends once it is there, and a
  // failed one is in the log and the trace.
  engine.service<bake::SettingsStore>().flush();
  if (player.failed()) {
    std::cerr << player.error() << '\n';
    return kExitFailure;
  }
  if (trace && !trace->good()) {
    std::cerr << "bakeshop: writing the trace file " << o.trace << " failed\n";
    return kExitFailure;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App cli{"Bake Shop: make donuts and cupcakes, then sell them in the shop.", "bakeshop"};
  cli.formatter(std::make_shared<HelpFormatter>());
  cli.add_flag("--headless", o.headless, "Play a --script with no window");
  cli.add_flag("--demo", o.demo,
               "Watch the whole game play itself, with saved progress of its own that is "
               "thrown away at the end");
  cli.add_option("--script", o.script, "Input script to play (also in the window)")
      ->type_name("FILE");
  cli.add_option("--monkey", o.monkeyText,
                 "With --headless: play N random taps, drags, long presses and back-key "
                 "presses (repeatable for a --seed); stops with a report at the first fault")
      ->type_name("N");
  cli.add_option("--trace", o.trace, "Write the game's events as JSON Lines to this file")
      ->type_name("OUT.jsonl");
  cli.add_flag("--trace-steps", o.traceSteps,
               "With --trace: also write each step the game runs by message (buttons, finished "
               "moves, timed calls) as a \"step\" event");
  CLI::Option* seedOption =
      cli.add_option("--seed", o.seedText,
                     "Seed of the game's random numbers (default: 1 with --headless, a fresh "
                     "one at each launch of the window)")
          ->type_name("N");
  cli.add_option("--data-dir", o.dataDir,
                 "Folder of the settings file (headless default: none, kept in memory)")
      ->type_name("DIR");
  cli.add_option("--start-scene", o.startScene, "Scene to start in")
      ->type_name("NAME")
      ->capture_default_str();
  cli.add_option("--screenshot-dir", o.screenshotDir,
                 "Folder for the script's screenshots (screenshots are off without it)")
      ->type_name("DIR");
  cli.add_option("--window", o.window, "Window (and headless screen) size")
      ->type_name("WxH")
      ->capture_default_str();
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_option("--assets", o.assets, "Folder with scenes/, sprites/ and sounds/")
      ->type_name("DIR");
  cli.add_option("--scene-dir", o.sceneDir, "Folder to load scenes from (default: ASSETS/scenes)")
      ->type_name("DIR");
  cli.add_option("--store-link", o.storeLink,
                 "Store page link, with {id} where the application id goes")
      ->type_name("TEMPLATE");
  cli.add_option("--language", o.language,
                 "Language of the grown-ups' texts, e.g. de or fr (default: the system's in the "
                 "window, English with --headless)")
      ->type_name("LANG");
  cli.add_flag("--no-gate", o.noGate,
               "Open the store page and the grown-ups' corner without the grown-ups' question "
               "(kiosks, tests)");
  cli.set_version_flag("--version", kVersion);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);
    // The help or version text that did not reach its reader (a full disk, a closed pipe) is a
    // failure, as it is for GNU programs.
    if (!std::cout.flush()) {
      std::cerr << "bakeshop: cannot write to standard output\n";
      return kExitFailure;
    }
    return code == 0 ? 0 : kExitUsage;
  }
  if (o.traceSteps && o.trace.empty()) return usageError("--trace-steps needs a --trace file");
  if (!parseSeed(o.seedText, o.seed))
    return usageError("--seed: \"" + o.seedText + "\" is not a whole number from 0 to " +
                      std::to_string(UINT64_MAX));
  if (cli.count("--monkey") > 0) {
    constexpr std::uint64_t kMaxMonkeyEvents = 1000000000;
    if (!parseSeed(o.monkeyText, o.monkey) || o.monkey == 0 || o.monkey > kMaxMonkeyEvents)
      return usageError("--monkey: \"" + o.monkeyText + "\" is not a number of events from 1 to " +
                        std::to_string(kMaxMonkeyEvents));
    if (!o.headless) return usageError("--monkey plays with no window: add --headless");
    for (const char* other : {"--script", "--demo", "--screenshot-dir"})
      if (cli.count(other) > 0)
        return usageError(std::string("--monkey plays its own events: leave out ") + other);
  }
  // A child meets new customers with new orders at every launch; a seed given, or a headless
  // run, keeps a game repeatable.
  bool demoScript = false;
  if (o.demo) {
    // The demo plays its script from the main menu; the shop's customers order what seed 1 deals,
    // as the script expects.
    if (!o.script.empty() || cli.count("--start-scene") > 0)
      return usageError("--demo plays its own script from the main menu: leave out " +
                        std::string(o.script.empty() ? "--start-scene" : "--script"));
    if (seedOption->count() > 0 && o.seed != 1)
      return usageError("--demo: the demo's shop plays the orders of seed 1");
    demoScript = true;
  }
  if (!o.assets.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assets, ec))
      return usageError("--assets: " + o.assets + " is not a folder");
  } else {
    // An installed game finds its assets next to itself, a development build in its source tree.
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    const bake::AssetSearch search =
        bake::findAssetFolder(bake::runningBinary(argv[0]), xdg ? xdg : "", BAKE_ASSET_DIR);
    if (search.found.empty()) {
      std::cerr << "bakeshop: " << bake::describeMissingAssets(search) << '\n';
      return kExitFailure;
    }
    o.assets = search.found.string();
  }
  if (demoScript)
    o.script = (std::filesystem::path(o.assets) / "demo" / "whole-game.script").string();
  o.freshSeed = seedOption->count() == 0 && !o.headless && !o.demo;
  if (o.freshSeed) o.seed = freshSeed();
  if (!parseSize(o.window, o.width, o.height))
    return usageError("--window: \"" + o.window +
                      "\" is not a size WxH (from 64x64 to 16384x16384, e.g. 1280x720)");
  try {
    return run(o);
  } catch (const std::exception& e) {
    std::cerr << "bakeshop: " << e.what() << '\n';
    return kExitFailure;
  }
}
