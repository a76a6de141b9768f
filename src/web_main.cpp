// The game in a browser page: the engine's frames on the page's animation frames, drawn on its
// canvas, with its pointer events, sound, storage and links. The page (web/index.html and
// web/bakeshop-page.js) starts this once its font is loaded; the scenes, art and sounds are in the
// page's virtual file system under /assets.
//
// Query parameters: ?script=FILE plays an input script (a path under assets/, or a file the page
// fetched) at the headless front end's fixed step of 1/60 s, with its trace in the console and in
// window.bakeTrace; &fast=1 plays several steps per animation frame; ?trace=1 traces a game
// played by hand; &steps=1 adds the trace's "step" events; ?seed=N, ?start-scene=NAME; ?measure=1
// hands each frame's time to the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "frontend/headless/trace_writer.hpp"
#include "frontend/web/web_audio.hpp"
#include "frontend/web/web_bridge.hpp"
#include "frontend/web/web_drawer.hpp"
#include "frontend/web/web_input.hpp"
#include "frontend/web/web_storage.hpp"
#include "levels/launch_game.hpp"
#include "platform/content/json_text.hpp"
#include "platform/services/app.hpp"
#include "platform/services/store_link.hpp"
#include "platform/services/translations.hpp"

namespace bake::web {
namespace {

constexpr float kScriptStep = 1.0f / 60.0f;  // the headless front end's step
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kFastBudgetMs = 12.0;  // of stepping per animation frame with &fast=1
constexpr double kMaxArtWaitMs = 3000.0;

// Trace lines (JSON Lines) to the page, one event per line.
class PageTraceBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      traceLine(line_);
      line_.clear();
    } else {
      line_.push_back(static_cast<char>(c));
    }
    return c;
  }

 private:
  std::string line_;
};

bool parseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  std::uint64_t v = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  seed = v;
  return true;
}

class Page;
Page* thePage = nullptr;  // set once the page has started

class Page {
 public:
  bool start();
  void frame();
  void pointer(PointerPhase phase, int id, bool mouse, Vec2 at) {
    input_.setScreen(engine_.screenSize());
    input_.pointer(engine_.input(), phase, id, mouse, at);
  }
  void back(bool down) { input_.back(engine_.input(), down); }
  void cancelPointer() { input_.cancel(engine_.input()); }

 private:
  bool syncScreen();
  void scriptFrame();
  void playFrame();
  // After a step: the settings kept, a quit turned into the goodbye screen. False: stop.
  bool afterStep();
  void stop(const std::string& state);
  void measured(double stepMs, double drawMs);

  Engine engine_;
  GameRegistry registry_;
  PageTraceBuffer traceBuffer_;
  std::ostream traceStream_{&traceBuffer_};
  std::unique_ptr<TraceWriter> trace_;
  std::unique_ptr<WebStorage> storage_;
  std::unique_ptr<WebDrawer> drawer_;
  WebInput input_;
  ScriptPlayer player_;
  bool scripted_ = false;
  bool fast_ = false;
  bool measure_ = false;
  bool stopped_ = false;
  double last_ = 0.0;
  double heldSince_ = -1.0;
  bool first_ = true;
};

bool Page::start() {
  engine_.log().addSink(
      [](LogLevel level, const std::string& text) { logLine(level == LogLevel::Error, text); });

  std::string scriptFile = fetchedScriptPath();
  const std::string scriptParam = queryParameter("script");
  if (scriptFile.empty() && !scriptParam.empty()) scriptFile = "/" + scriptParam;
  scripted_ = !scriptFile.empty();
  fast_ = queryParameter("fast") == "1";
  measure_ = queryParameter("measure") == "1";
  if (scripted_ || queryParameter("trace") == "1")
    trace_ = std::make_unique<TraceWriter>(engine_, &traceStream_, false,
                                           TraceOptions{queryParameter("steps") == "1"});

  std::optional<Script> script;
  if (scripted_) {
    std::string text;
    if (readTextFile(scriptFile, text) != FileRead::Ok) {
      stop("failed: cannot read the script file " + scriptParam);
      return false;
    }
    ScriptParse parsed = parseScript(text, scriptParam);
    if (!parsed.ok()) {
      std::string all;
      for (const auto& e : parsed.errors) all += (all.empty() ? "" : "\n") + e;
      stop("failed: " + all);
      return false;
    }
    script = std::move(parsed.script);
  }

  std::uint64_t seed = 1;
  bool freshSeed = false;
  const std::string seedText = queryParameter("seed");
  if (!seedText.empty()) {
    if (!parseSeed(seedText, seed)) {
      stop("failed: seed \"" + seedText + "\" is not a whole number from 0 to " +
           std::to_string(UINT64_MAX));
      return false;
    }
  } else if (!scripted_) {
    seed = randomSeed();
    freshSeed = true;
  }

  // A scripted page keeps its progress apart from the player's.
  storage_ = std::make_unique<WebStorage>("/data", scripted_ ? "bakeshop-script" : "bakeshop");
  storage_->restore();
  engine_.events().add(storage_.get());

  engine_.setScreenSize({static_cast<float>(canvasWidth()), static_cast<float>(canvasHeight())});
  LaunchOptions launch;
  launch.config.assetFolder = "/assets";
  launch.config.dataFolder = storage_->folder();
  launch.config.seed = seed;
  // The grown-ups' texts in the browser's language (?lang=de picks one); a scripted page stays in
  // English, as a headless run does, so it draws and traces as the native build.
  const std::string language = queryParameter("lang");
  launch.config.languages = !language.empty() ? language : scripted_ ? "" : browserLanguages();
  launch.announceSeed = freshSeed;
  const std::string startScene = queryParameter("start-scene");
  if (!startScene.empty()) launch.startScene = startScene;
  launch.prepare = [this](Engine& engine) {
    // An unreadable settings file was moved aside by the store: it is kept as it was moved.
    storage_->keep(engine.log());
    engine.addService<AudioDevice>(std::make_shared<WebAudio>(engine));
    if (auto* app = engine.findService<App>())
      app->setProgressKeeping([] {
        const int kept = progressKept();
        return kept < 0 ? ProgressKeeping::Unknown
                        : (kept ? ProgressKeeping::KeptSafe : ProgressKeeping::MayBeCleared);
      });
    if (auto* link = engine.findService<StoreLink>())
      link->setOpener([](const std::string& url) { openLink(url); });
    drawer_ = std::make_unique<WebDrawer>(engine);
    setCoverText("turn", shownText(engine, "Turn your device sideways to play!"));
  };
  if (!launchGame(engine_, registry_, launch)) {
    stop("failed: cannot load the start scene \"" + launch.startScene + "\"");
    return false;
  }
  if (script) {
    player_.add(*script);
    player_.setTrace(trace_.get());
    player_.setScreenshotTaker([this](const std::string& file, std::string&) {
      drawer_->draw(true);
      captureCanvas(file);
      return true;
    });
  }
  setState("running");
  return true;
}

bool Page::syncScreen() {
  const int w = canvasWidth(), h = canvasHeight();
  engine_.setScreenSize({static_cast<float>(w), static_cast<float>(h)});
  // Held upright, the page asks to turn the device and the game waits.
  return w > 0 && h > 0 && w >= h;
}

void Page::stop(const std::string& state) {
  if (stopped_) return;
  stopped_ = true;
  if (thePage == this) emscripten_cancel_main_loop();
  if (state.rfind("failed: ", 0) == 0) logLine(true, state.substr(8));
  setState(state);
}

bool Page::afterStep() {
  input_.afterFrame(engine_.input());
  storage_->keepIfChanged(engine_.log());
  const auto* app = engine_.findService<App>();
  if (app && app->quitRequested()) {
    drawer_->draw();
    stop("goodbye");
    return false;
  }
  return true;
}

void Page::measured(double stepMs, double drawMs) {
  if (!measure_) return;
  frameTime(engine_.sceneName(), stepMs, drawMs);
}

void Page::scriptFrame() {
  const double start = emscripten_get_now();
  bool present = true;
  do {
    const double t0 = emscripten_get_now();
    // Frames stepped in between (&fast=1) are not put on the canvas, but ask for their art all
    // the same; measured runs put every frame on it.
    drawer_->draw(present || measure_);
    present = false;
    const double t1 = emscripten_get_now();
    // The art of this frame first: a script's frames are drawn as the headless ones are.
    if (drawer_->pending() > 0) return;
    if (!player_.beforeFrame(engine_)) {
      stop(player_.failed() ? "failed: " + player_.error() : "done");
      return;
    }
    engine_.step(kScriptStep, kScriptStep);
    const double t2 = emscripten_get_now();
    measured(t2 - t1, t1 - t0);
    if (!afterStep()) return;
  } while (fast_ && emscripten_get_now() - start < kFastBudgetMs);
}

void Page::playFrame() {
  const double now = emscripten_get_now();
  double dt = first_ ? kScriptStep : (now - last_) / 1000.0;
  last_ = now;
  first_ = false;
  if (!(dt >= 0.0)) dt = 0.0;
  if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
  // A scene whose art the browser is still decoding waits for it (a few frames at most).
  const bool waiting = drawer_->pending() > 0;
  if (waiting && heldSince_ < 0.0) heldSince_ = now;
  if (!waiting || now - heldSince_ > kMaxArtWaitMs) {
    heldSince_ = -1.0;
    engine_.step(static_cast<float>(dt), static_cast<float>(dt));
    if (!afterStep()) return;
  }
  const double t1 = emscripten_get_now();
  drawer_->draw();
  measured(t1 - now, emscripten_get_now() - t1);
}

void Page::frame() {
  if (stopped_) return;
  if (!syncScreen()) {
    first_ = true;  // no time passes while the device is held upright
    return;
  }
  if (scripted_) {
    scriptFrame();
  } else {
    playFrame();
  }
}

void onFrame() {
  if (!thePage) return;
  try {
    thePage->frame();
  } catch (const std::exception& e) {
    // Engine::guard keeps a step's failure inside the step; this is the last net.
    logLine(true, e.what());
    setState(std::string("failed: ") + e.what());
    emscripten_cancel_main_loop();
    thePage = nullptr;
  }
}

}  // namespace
}  // namespace bake::web

extern "C" {

// Pointer events from the page: phase 0 down, 1 move, 2 up, 3 cancel; canvas pixels, y up.
EMSCRIPTEN_KEEPALIVE void bake_web_pointer(int phase, int pointerId, int mouse, float x, float y) {
  if (!bake::web::thePage || phase < 0 || phase > 3) return;
  bake::web::thePage->pointer(static_cast<bake::web::PointerPhase>(phase), pointerId, mouse != 0,
                              {x, y});
}

// The page was hidden or lost focus: the press and every finger end, as a release outside any
// area.
EMSCRIPTEN_KEEPALIVE void bake_web_cancel() {
  if (bake::web::thePage) bake::web::thePage->cancelPointer();
}

// The back key: 1 down, 0 up.
EMSCRIPTEN_KEEPALIVE void bake_web_back(int down) {
  if (bake::web::thePage) bake::web::thePage->back(down != 0);
}

}  // extern "C"

int main() {
  // The page lives as long as the tab; the loop runs on the browser's animation frames.
  auto* page = new bake::web::Page();
  try {
    if (!page->start()) return 1;
  } catch (const std::exception& e) {
    bake::web::logLine(true, e.what());
    bake::web::setState(std::string("failed: ") + e.what());
    return 1;
  }
  bake::web::thePage = page;
  emscripten_set_main_loop(bake::web::onFrame, 0, false);
  return 0;
}
