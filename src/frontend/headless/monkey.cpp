#include "frontend/headless/monkey.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "frontend/headless/monkey_invariants.hpp"
#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "frontend/headless/trace_writer.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/app.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define BAKE_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BAKE_MONKEY_SANITIZED 1
#endif
#endif
#ifdef BAKE_MONKEY_SANITIZED
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>

#include <cstring>
#endif

namespace bake {

namespace {

// The monkey's numbers come from a stream of their own, apart from the game's and the effects'
// streams of the same seed.
constexpr std::uint64_t kMonkeySalt = 0x6d6f6e6b65792121ULL;
// How many of the last events a fault report shows.
constexpr std::size_t kRecentEvents = 10;
// Points are kept this many pixels inside the screen's edges, so that a point written with three
// decimals is still on the screen when the script player aims at it again.
constexpr float kEdgePixels = 2.0f;

std::string coordinate(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
  std::string s = text;
  return s == "-0.000" ? "0.000" : s;
}

std::string seconds(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string point(Vec2 p) {
  return coordinate(p.x) + " " + coordinate(p.y);
}

bool onScreen(const Camera& camera, Vec2 screen, Vec2 world) {
  const Vec3 s = camera.worldToScreen({world.x, world.y, 0.0f});
  return std::isfinite(s.x) && std::isfinite(s.y) && s.x >= kEdgePixels && s.y >= kEdgePixels &&
         s.x <= screen.x - kEdgePixels && s.y <= screen.y - kEdgePixels;
}

// The colliders a finger could press now: enabled, on an active object, centre on the screen.
std::vector<const BoxCollider*> pressable(Engine& engine, const Camera& camera) {
  std::vector<const BoxCollider*> found;
  const Vec2 screen = engine.screenSize();
  engine.scene().forEachActive([&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (c->removed() || !c->enabled()) continue;
      const auto* box = dynamic_cast<const BoxCollider*>(c.get());
      if (box && onScreen(camera, screen, box->worldCenter().xy())) found.push_back(box);
    }
  });
  return found;
}

// FNV-1a: the same number for a name on every machine and every run.
std::uint64_t nameHash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

// ---- the generator ----

MonkeyGenerator::MonkeyGenerator(std::uint64_t seed, std::string_view startScene)
    : random_(seed ^ kMonkeySalt ^ nameHash(startScene)) {}

MonkeyGesture MonkeyGenerator::next(Engine& engine) {
  MonkeyGesture g;
  // A child's pace: mostly quick, sometimes a longer look (0.05 to 0.6 s, 0.16 s on average).
  const float u = random_.value();
  const std::string pause = "wait " + seconds(0.05 + 0.55 * u * u * u * u);
  Camera* camera = Camera::main(engine);
  const Vec2 screen = engine.screenSize();
  const bool canAim = camera && screen.x > 4.0f * kEdgePixels && screen.y > 4.0f * kEdgePixels;
  // Kinds by weight, out of 100: back 3, tap anywhere 22, tap on an object 37, drag between
  // points 10, drag from an object 26, long press 2.
  const int roll = random_.range(0, 100);
  if (!canAim || roll < 3) {
    g.kind = "back";
    g.lines = {"back", pause};
    return g;
  }
  const auto anywhere = [&] {
    const float x = random_.range(kEdgePixels, screen.x - kEdgePixels);
    const float y = random_.range(kEdgePixels, screen.y - kEdgePixels);
    return camera->screenToWorld({x, y, 0.0f}).xy();
  };
  const std::vector<const BoxCollider*> boxes = pressable(engine, *camera);
  // A point on a random pressable collider (anywhere in its box, turned and scaled with its
  // object); nullopt when nothing on the screen takes a press.
  const auto onObject = [&]() -> std::optional<Vec2> {
    if (boxes.empty()) return std::nullopt;
    const BoxCollider& box =
        *boxes[static_cast<std::size_t>(random_.range(0, static_cast<int>(boxes.size())))];
    const auto c = box.worldCorners();
    const float a = random_.value();
    const float b = random_.value();
    const Vec2 p = c[0] + (c[1] - c[0]) * a + (c[3] - c[0]) * b;
    if (onScreen(*camera, screen, p)) return p;
    return box.worldCenter().xy();
  };
  // A finger's glide: one to three legs, each over several frames.
  const auto glide = [&](Vec2 from) {
    g.lines.push_back("press " + point(from));
    const int leg = random_.range(0, 20);
    const int legs = leg < 14 ? 1 : leg < 19 ? 2 : 3;
    for (int i = 0; i < legs; ++i)
      g.lines.push_back("move " + point(anywhere()) + " " + seconds(random_.range(0.1f, 0.35f)));
    g.lines.push_back("release");
  };
  if (roll < 25) {
    g.kind = "tap";
    g.lines.push_back("tap " + point(anywhere()));
  } else if (roll < 62) {
    const auto p = onObject();
    g.kind = p ? "tap_object" : "tap";
    g.lines.push_back("tap " + point(p ? *p : anywhere()));
  } else if (roll < 72) {
    g.kind = "drag";
    glide(anywhere());
  } else if (roll < 98) {
    const auto p = onObject();
    g.kind = p ? "drag_object" : "drag";
    glide(p ? *p : anywhere());
  } else {
    g.kind = "long_press";
    const auto p = random_.range(0, 10) < 6 ? onObject() : std::nullopt;
    g.lines.push_back("press " + point(p ? *p : anywhere()));
    g.lines.push_back("wait " + seconds(random_.range(1.0f, 3.0f)));
    g.lines.push_back("release");
  }
  g.lines.push_back(pause);
  return g;
}

// ---- the run ----

namespace {

MonkeyRun* activeRun = nullptr;

// An exception nothing catches (thrown from a destructor, or through a noexcept function) ends
// the process at once: the report goes first.
[[noreturn]] void monkeyTerminate() {
  if (activeRun) {
    std::string what = "the process was terminated";
    if (const std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        what += " by an exception nothing caught: " + std::string(x.what());
      } catch (...) {
        what += " by an exception nothing caught";
      }
    }
    const std::string report = activeRun->faultReport(what);
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
  }
  std::abort();
}

#ifdef BAKE_MONKEY_SANITIZED
// The sanitizer has written its report and is about to end the process: add where the monkey was.
extern "C" void monkeyDeath() {
  if (!activeRun) return;
  const std::string report =
      activeRun->faultReport("the sanitizer stopped the game (its report is above)");
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
}

// Every sanitizer that can stop the process tells the monkey first. GCC links the undefined
// behaviour checks as a library of their own, with a callback of their own: it is set there too.
void listenForSanitizerDeath() {
  __sanitizer_set_death_callback(monkeyDeath);
  if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
    if (void* symbol = dlsym(ubsan, "__sanitizer_set_death_callback")) {
      void (*set)(void (*)()) = nullptr;
      std::memcpy(&set, &symbol, sizeof set);
      set(monkeyDeath);
    }
    dlclose(ubsan);
  }
}
#endif

}  // namespace

// Listens to one launch: the scenes it visits, the first error line that is not a step's
// missing object, and the stations' rules (monkey_invariants).
class MonkeyRun::Watch : public EngineObserver {
 public:
  Watch(Engine& engine, MonkeyRun& run)
      : engine_(&engine), run_(&run), rules_(engine, run.config_.invariants, run.config_.awaiting) {
    engine.events().add(this);
    sink_ = engine.log().addSink(
        [this](LogLevel level, const std::string& text) { onLog(level, text); });
  }
  ~Watch() override {
    engine_->events().remove(this);
    engine_->log().removeSink(sink_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void onScene(const std::string& name) override { run_->sceneLoaded(name); }
  void onMissingObject(const std::string& what) override { missing_ = what; }

  const std::string& problem() const { return problem_.empty() ? rules_.problem() : problem_; }
  void afterFrame() { rules_.afterFrame(); }
  const std::vector<std::string>& known() const { return rules_.known(); }

 private:
  void onLog(LogLevel level, const std::string& text) {
    if (level != LogLevel::Error) return;
    const bool allowed = missing_ && *missing_ == text;
    missing_.reset();
    if (!allowed && problem_.empty()) problem_ = "an error in the log: " + text;
  }

  Engine* engine_;
  MonkeyRun* run_;
  int sink_ = -1;
  std::optional<std::string> missing_;
  std::string problem_;
  InvariantWatch rules_;
};

// A frame that never ends cannot report itself: this thread watches the frames and, when one
// has run for a second longer than the limit, writes the report and ends the process. (Frames
// that end late, but end, are reported by the run itself.)
class MonkeyRun::Watchdog {
 public:
  using Clock = std::chrono::steady_clock;
  Watchdog(const MonkeyRun& run, double limitSeconds)
      : run_(run),
        limit_(std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(limitSeconds + 1.0))),
        thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void frameBegins() { started_.store(Clock::now().time_since_epoch().count()); }
  void frameEnds() { started_.store(0); }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(100));
      const Clock::rep started = started_.load();
      if (stop_ || started == 0) continue;
      const Clock::duration running = Clock::now().time_since_epoch() - Clock::duration(started);
      if (running < limit_) continue;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count();
      const std::string report = run_.faultReport("a frame has not ended after " +
                                                  std::to_string(ms) + " ms: the game hangs");
      std::fputs(report.c_str(), stderr);
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  const MonkeyRun& run_;
  const Clock::duration limit_;
  std::atomic<Clock::rep> started_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

MonkeyRun::MonkeyRun(MonkeyConfig config, MonkeyLauncher launcher)
    : config_(std::move(config)),
      launcher_(std::move(launcher)),
      generator_(config_.seed, config_.startScene) {}

MonkeyRun::~MonkeyRun() {
  watchdog_.reset();
  if (activeRun == this) activeRun = nullptr;
  detach();
}

void MonkeyRun::detach() {
  player_.reset();
  if (watch_) {
    for (const std::string& k : watch_->known())
      if (std::find(known_.begin(), known_.end(), k) == known_.end()) known_.push_back(k);
  }
  watch_.reset();
}

bool MonkeyRun::launch() {
  {
    std::lock_guard<std::mutex> lock(reportLock_);
    ++launches_;
    current_ = {};
  }
  // The watch listens from the moment the engine exists, so problems of the set-up and of the
  // start scene's load count too.
  const MonkeyLaunch made =
      launcher_([this](Engine& engine) { watch_ = std::make_unique<Watch>(engine, *this); });
  {
    std::lock_guard<std::mutex> lock(reportLock_);
    current_ = made;
  }
  if (!current_.engine) return false;
  player_ = std::make_unique<ScriptPlayer>(config_.frameSeconds);
  player_->setTrace(current_.trace);
  return true;
}

void MonkeyRun::sceneLoaded(const std::string& name) {
  std::lock_guard<std::mutex> lock(reportLock_);
  if (std::find(scenes_.begin(), scenes_.end(), name) == scenes_.end()) scenes_.push_back(name);
  scene_ = name;
}

void MonkeyRun::begin(const MonkeyGesture& gesture) {
  {
    std::lock_guard<std::mutex> lock(reportLock_);
    ++event_;
    recent_.push_back({event_, gesture});
    if (recent_.size() > kRecentEvents) recent_.pop_front();
  }
  if (current_.trace) {
    current_.trace->note(
        {{"event", "monkey"}, {"n", event_}, {"gesture", gesture.kind}, {"script", gesture.lines}});
  }
  std::string text;
  for (const auto& line : gesture.lines) text += line + "\n";
  const ScriptParse parsed = parseScript(text, "monkey event " + std::to_string(event_));
  // The generator writes only lines the parser takes; a slip shows as a fault.
  if (!parsed.ok()) {
    fault("the monkey wrote a line the script parser refuses: " + parsed.errors.front());
    return;
  }
  player_->add(parsed.script);
}

std::string MonkeyRun::launchProblem(const std::string& what) const {
  std::string problem = what + " in \"" + config_.startScene + "\"";
  if (watch_ && !watch_->problem().empty()) problem += " (" + watch_->problem() + ")";
  return problem;
}

bool MonkeyRun::fault(const std::string& problem) {
  if (report_.empty()) report_ = faultReport(problem);
  return false;
}

std::string MonkeyRun::faultReport(const std::string& problem) const {
  // Called from the run, the watchdog and the sanitizer's last words: a lock held by a thread
  // that is stuck (or dying) must not stop the report, so after a short while it is read as is.
  std::unique_lock<std::mutex> lock(reportLock_, std::defer_lock);
  for (int i = 0; i < 100 && !lock.try_lock(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::ostringstream r;
  r << "bakeshop --monkey: fault at event " << event_ << " of " << config_.events << " (seed "
    << config_.seed << ", start scene \"" << config_.startScene << "\", launch " << launches_
    << ")\n";
  r << "  scene \"" << scene_ << "\", game time " << seconds(frameTime_) << " s, frame "
    << frameNumber_ << " of this launch\n";
  r << "  problem: " << problem << "\n";
  r << "  the last events as script lines (--trace keeps them all, in its \"monkey\" events):\n";
  for (const auto& p : recent_) {
    r << "# event " << p.number << ": " << p.gesture.kind << "\n";
    for (const auto& line : p.gesture.lines) r << line << "\n";
  }
  return r.str();
}

bool MonkeyRun::play() {
  activeRun = this;
  struct TerminateHandler {
    std::terminate_handler previous = std::set_terminate(monkeyTerminate);
    ~TerminateHandler() { std::set_terminate(previous); }
  } terminateHandler;
#ifdef BAKE_MONKEY_SANITIZED
  listenForSanitizerDeath();
#endif
  watchdog_ = std::make_unique<Watchdog>(*this, config_.frameLimitSeconds);
  if (!launch()) return fault(launchProblem("the game did not start"));
  using Clock = std::chrono::steady_clock;
  for (;;) {
    if (!watch_->problem().empty()) return fault(watch_->problem());
    if (!report_.empty()) return false;
    Engine& engine = *current_.engine;
    if (!player_->beforeFrame(engine)) {
      if (player_->failed()) {
        // A gesture aimed at a point the new scene's camera does not show: the rest of it is
        // dropped, and a finger still down is lifted where it is.
        if (current_.trace)
          current_.trace->note({{"event", "monkey_skip"}, {"problem", player_->error()}});
        player_->clearError();
        if (engine.input().pointerHeld())
          engine.input().queuePointerRelease(engine.input().pointerPosition());
      } else {
        if (event_ == config_.events) break;
        begin(generator_.next(engine));
        continue;
      }
    }
    {
      std::lock_guard<std::mutex> lock(reportLock_);
      frameTime_ = engine.time().game;
      frameNumber_ = engine.time().frame + 1;
    }
    const auto started = Clock::now();
    watchdog_->frameBegins();
    try {
      engine.step(config_.frameSeconds, config_.frameSeconds);
    } catch (const std::exception& e) {
      watchdog_->frameEnds();
      return fault(std::string("an exception left the frame: ") + e.what());
    } catch (...) {
      watchdog_->frameEnds();
      return fault("an exception of an unknown type left the frame");
    }
    watchdog_->frameEnds();
    watch_->afterFrame();
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    ++frames_;
    slowest_ = std::max(slowest_, took);
    if (took > config_.frameLimitSeconds) {
      return fault("a frame took " + std::to_string(static_cast<int>(took * 1000.0)) +
                   " ms of wall time (the limit is " +
                   std::to_string(static_cast<int>(config_.frameLimitSeconds * 1000.0)) +
                   " ms): the game hangs");
    }
    const App* app = engine.findService<App>();
    if (app && app->quitRequested()) {
      // The child starts the game again and goes on pressing: a new launch on the same saved
      // progress, so every event is played.
      if (!watch_->problem().empty()) return fault(watch_->problem());
      if (current_.trace)
        current_.trace->note({{"event", "monkey_relaunch"}, {"launch", launches_ + 1}});
      gameSeconds_ += engine.time().game;
      detach();
      if (!launch()) return fault(launchProblem("the game did not start again"));
    }
  }
  watchdog_.reset();
  gameSeconds_ += current_.engine->time().game;
  std::ostringstream s;
  s << "bakeshop --monkey: " << config_.events << " events, seed " << config_.seed << ", "
    << launches_ << (launches_ == 1 ? " launch, " : " launches, ") << scenes_.size()
    << (scenes_.size() == 1 ? " scene" : " scenes") << " visited (";
  for (std::size_t i = 0; i < scenes_.size(); ++i) s << (i ? " " : "") << scenes_[i];
  // The slowest frame's wall time tells how far from the limit a run stayed; it is only here,
  // never in the trace, which stays the same from run to run.
  s << "), " << seconds(gameSeconds_) << " game seconds, " << frames_ << " frames, slowest "
    << static_cast<int>(std::ceil(slowest_ * 1000.0)) << " ms";
  // Faults already known, met on the way: one line each, after the summary.
  detach();
  for (const std::string& k : known_) s << "\n  known fault met (awaiting its fix): " << k;
  report_ = s.str();
  activeRun = nullptr;
  return true;
}

}  // namespace bake
