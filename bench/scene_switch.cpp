// Scene switches in a real window: for each of the 13 scenes, the time from the request to load
// it to the first presented frame of the new scene, and to the first frame in which every picture
// drawn is at full size (no preview left); beside them, the median work of the scene's later
// frames (the floor a first frame cannot go under), the process's peak memory and the picture
// textures held. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/scene_switch [--json OUT]
//
// Kinds of switch, each in a window of its own with fresh game state:
//   "cold, no time ahead"   empty cache folder, nothing prepared ahead: the scene's pictures are
//                           made when it loads
//   "cold"                  first load of the scene in the run, empty cache folder at the start
//                           of the run; the scene before it was shown for --dwell seconds while
//                           every scene's pictures went to the disk cache in the background
//   "warm"                  loaded before in the run: the scene, another one, the scene again,
//                           three times over; the median of the three
//   "cold, cached on disk"  a new run (empty memory) on the cache folder the "cold" run filled
// With --before, the frame-budgeted rasterising on the render thread alone is measured instead
// (kinds "cold" and "warm"), as the window drew before pictures were made on worker threads.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "frontend/sdl/sdl_frontend.hpp"
#include "levels/launch_game.hpp"
#include "platform/content/scene_loader.hpp"
#include "shell/game_manager.hpp"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kScenes = {
    "mainmenu",      "selection",       "donutmixing", "fridgescene", "donutcutting",
    "donutbaking",   "donutdecoration", "cupmixing",   "mouldingcup", "cupbaking",
    "cupdecoration", "cashcounter",     "finalscene"};
// The scene every run starts on, so that the first measured scene is a switch like the others:
// in the game a scene is always left after it has drawn pictures and text, and the OpenGL
// driver has made its drawing code for them by then (a software driver compiles it on first
// use: the first textured frame of a process costs it 70 to 100 ms on 2 cores). So it draws,
// small, an opaque picture, a see-through one and a text, none of them at a size the scenes use.
constexpr const char* kStartScene = "benchstart";
constexpr double kGiveUpSeconds = 10.0;

double nowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Row {
  std::string scene;
  std::string kind;
  double firstFrameMs = -1.0;
  double fullSizeMs = -1.0;
  double frameMs = -1.0;  // median frame time while the scene was shown, for scale
  double loadMs = -1.0;   // preparing and instantiating the scene
  double workMs = -1.0;   // median time of a frame's own work (no waiting) while it was shown
  long peakKb = -1;       // the process's peak resident memory when the scene was left
  long texturesKb = -1;   // the most picture textures held while it was shown
};

struct Step {
  std::string scene;
  std::string kind;     // empty: not measured
  double dwell = -1.0;  // seconds shown once settled; below 0: --dwell
};

// Warm switches are timed this many times per scene, and the median kept: one switch is one
// frame, and a shared machine makes single frames noisy.
constexpr int kWarmRepeats = 3;
constexpr double kWarmDwell = 0.5;

struct Options {
  std::string json;
  double dwell = 2.0;
  bool before = false;
  std::vector<std::string> scenes = kScenes;
};

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
  return -1;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "bakeshop-switch-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The game's scenes and the empty start scene, in one folder.
bool makeSceneFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const auto& file : fs::directory_iterator(fs::path(BAKE_ASSET_DIR) / "scenes", ec))
    fs::create_symlink(file.path(), folder / file.path().filename(), ec);
  std::ofstream(folder / (std::string(kStartScene) + ".json"))
      << R"({"objects":[{"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],)"
         R"("components":[{"type":"Camera","halfHeight":3}]},)"
         R"({"name":"opaque","scale":[0.2,0.2],"components":[{"type":"Sprite","sprite":"shop_bg"}]},)"
         R"({"name":"clear","position":[3,0,0],"scale":[0.3,0.3],)"
         R"("components":[{"type":"Sprite","sprite":"cupcake_baked"}]},)"
         R"({"name":"text","position":[-3,0,0],)"
         R"("components":[{"type":"TextMesh","text":"Ready","characterSize":0.2}]}]})";
  return !ec;
}

// The game's scene files, timed: how long preparing and instantiating the last scene took (the
// engine's share of a switch, before anything is drawn).
class TimedSource : public bake::SceneFileSource {
 public:
  TimedSource(const fs::path& folder, const bake::ComponentRegistry& registry, double& ms)
      : SceneFileSource(folder, registry), ms_(&ms) {}
  std::unique_ptr<Plan> prepare(const std::string& name, std::string& error) override {
    const double start = nowMs();
    std::unique_ptr<Plan> plan = SceneFileSource::prepare(name, error);
    *ms_ = nowMs() - start;
    if (!plan) return nullptr;
    return std::make_unique<TimedPlan>(std::move(plan), *ms_);
  }

 private:
  class TimedPlan : public Plan {
   public:
    TimedPlan(std::unique_ptr<Plan> inner, double& ms) : inner_(std::move(inner)), ms_(&ms) {}
    void instantiate(bake::Engine& engine) override {
      const double start = nowMs();
      inner_->instantiate(engine);
      *ms_ += nowMs() - start;
    }

   private:
    std::unique_ptr<Plan> inner_;
    double* ms_;
  };
  double* ms_;
};

// Plays `steps` in a new window; returns the measured rows.
std::vector<Row> run(const std::vector<Step>& steps, const fs::path& sceneFolder,
                     const fs::path& cacheFolder, bool background, bool warmUp, double dwell,
                     std::size_t& maxTextureBytes) {
  setenv("XDG_CACHE_HOME", cacheFolder.c_str(), 1);
  bake::resetProcessState();
  TempDir data;
  const bake::GameRegistry registry;
  bake::Engine engine;
  engine.log().addSink([](bake::LogLevel level, const std::string& text) {
    if (level == bake::LogLevel::Error || text.find("cache") != std::string::npos)
      std::fprintf(stderr, "  [log] %s\n", text.c_str());
  });
  bake::LaunchOptions launch;
  launch.config.sceneFolder = sceneFolder;
  launch.config.dataFolder = data.path();
  launch.startScene.clear();  // loaded below through the timed source
  bake::launchGame(engine, registry, launch);
  engine.setScreenSize({1280.0f, 720.0f});
  double loadMs = 0.0;
  engine.setSceneSource(std::make_unique<TimedSource>(sceneFolder, registry, loadMs));
  if (!engine.loadSceneNow(kStartScene)) return {};

  std::vector<Row> rows;
  std::size_t next = 0;
  double requested = 0.0;
  bool awaitingFirst = false, awaitingFull = false;
  Row row;
  std::vector<double> intervals, works;
  double lastPresent = 0.0, frameBegan = 0.0;
  std::size_t sceneTextures = 0;
  bake::WindowOptions options;
  options.backgroundPictures = background;
  options.warmUpPictures = warmUp;
  options.onPresented = [&](const bake::PresentedFrame& f) {
    maxTextureBytes = std::max(maxTextureBytes, f.textureBytes);
    sceneTextures = std::max(sceneTextures, f.textureBytes);
    const double at = nowMs();
    if (!awaitingFirst && !awaitingFull && lastPresent > 0.0) {
      intervals.push_back(at - lastPresent);
      works.push_back(at - frameBegan);
    }
    lastPresent = at;
    if (!awaitingFirst && !awaitingFull) return;
    if (engine.sceneName() != row.scene) return;
    const double ms = nowMs() - requested;
    if (awaitingFirst) {
      row.firstFrameMs = ms;
      row.loadMs = loadMs;
      awaitingFirst = false;
    }
    if (awaitingFull && f.previews == 0) {
      row.fullSizeMs = ms;
      awaitingFull = false;
    }
  };
  bool started = false;
  const auto driver = [&](bake::Engine& e) {
    const double now = nowMs();
    frameBegan = now;
    const bool settled = !awaitingFirst && !awaitingFull;
    const double shown = (now - requested) / 1000.0;
    const double wait = started && steps[next - 1].dwell >= 0.0 ? steps[next - 1].dwell : dwell;
    if (started && !(settled && shown >= wait) && shown < kGiveUpSeconds) return true;
    if (started && !steps[next - 1].kind.empty()) {
      if (!intervals.empty()) {
        std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2,
                         intervals.end());
        row.frameMs = intervals[intervals.size() / 2];
      }
      if (!works.empty()) {
        std::nth_element(works.begin(), works.begin() + works.size() / 2, works.end());
        row.workMs = works[works.size() / 2];
      }
      row.peakKb = statusKb("VmHWM:");
      row.texturesKb = static_cast<long>(sceneTextures / 1024);
      rows.push_back(row);
    }
    intervals.clear();
    works.clear();
    sceneTextures = 0;
    if (next == steps.size()) return false;
    const Step& step = steps[next++];
    row = Row{step.scene, step.kind};
    e.loadScene(step.scene);
    requested = nowMs();
    awaitingFirst = awaitingFull = true;
    started = true;
    return true;
  };
  bake::runWindow(engine, options, driver);
  std::fprintf(stderr, "  memory: VmRSS %ld kB, VmHWM %ld kB, picture textures at most %zu kB\n",
               statusKb("VmRSS:"), statusKb("VmHWM:"), maxTextureBytes / 1024);
  return rows;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1.0 : v[v.size() / 2];
}

// One row per scene and kind, in the order first met: a kind timed more than once gives the
// median of each figure.
std::vector<Row> medianPerScene(const std::vector<Row>& rows) {
  std::vector<Row> out;
  for (const Row& r : rows) {
    if (std::any_of(out.begin(), out.end(),
                    [&](const Row& o) { return o.scene == r.scene && o.kind == r.kind; }))
      continue;
    std::vector<const Row*> same;
    for (const Row& o : rows)
      if (o.scene == r.scene && o.kind == r.kind) same.push_back(&o);
    const auto of = [&](double Row::*field) {
      std::vector<double> v;
      for (const Row* o : same) v.push_back(o->*field);
      return median(v);
    };
    Row m = r;
    m.firstFrameMs = of(&Row::firstFrameMs);
    m.fullSizeMs = of(&Row::fullSizeMs);
    m.frameMs = of(&Row::frameMs);
    m.workMs = of(&Row::workMs);
    m.loadMs = of(&Row::loadMs);
    for (const Row* o : same) {
      m.peakKb = std::max(m.peakKb, o->peakKb);
      m.texturesKb = std::max(m.texturesKb, o->texturesKb);
    }
    out.push_back(m);
  }
  return out;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--json" && i + 1 < argc) {
      o.json = argv[++i];
    } else if (a == "--dwell" && i + 1 < argc) {
      o.dwell = std::atof(argv[++i]);
    } else if (a == "--scenes" && i + 1 < argc) {
      o.scenes.clear();
      std::string list = argv[++i];
      for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) o.scenes.push_back(list.substr(at, comma - at));
        at = comma + 1;
      }
    } else if (a == "--before") {
      o.before = true;
    } else {
      std::fprintf(stderr,
                   "usage: scene_switch [--json OUT] [--dwell SECONDS] [--scenes a,b,...] "
                   "[--before]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return 2;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempDir work;
  if (work.path().empty() || !makeSceneFolder(work.path() / "scenes")) {
    std::fprintf(stderr, "scene_switch: cannot make a temporary scene folder\n");
    return 1;
  }

  // Cold then warm, scene by scene: the scene, the one before it, the scene again.
  // Every run first shows the empty start scene for the dwell, so the first switch is one like
  // the others, not the window's start.
  std::vector<Step> coldWarm{{kStartScene, ""}}, coldOnly{{kStartScene, ""}};
  std::string previous = kStartScene;
  for (const std::string& s : o.scenes) {
    coldWarm.push_back({s, "cold"});
    for (int i = 0; i < kWarmRepeats; ++i) {
      // The first return to the scene before waits the dwell, as before the cold switch.
      coldWarm.push_back({previous, "", i == 0 ? -1.0 : kWarmDwell});
      // The last stays the dwell, for the warm-up before the next scene's cold switch.
      coldWarm.push_back({s, "warm", i + 1 < kWarmRepeats ? kWarmDwell : -1.0});
    }
    coldOnly.push_back({s, ""});
    previous = s;
  }

  std::vector<Row> rows;
  // Each window runs in a child process of its own, so that its memory figures are its own.
  int phase = 0;
  const auto add = [&](const std::vector<Step>& steps, const char* cache, bool background,
                       bool warmUp, double dwell) {
    const fs::path file = work.path() / ("rows" + std::to_string(++phase) + ".json");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      std::size_t textures = 0;
      nlohmann::json list = nlohmann::json::array();
      for (const Row& r : run(steps, work.path() / "scenes", work.path() / cache, background,
                              warmUp, dwell, textures))
        list.push_back({r.scene, r.kind, r.firstFrameMs, r.fullSizeMs, r.frameMs, r.loadMs,
                        r.workMs, r.peakKb, r.texturesKb});
      std::ofstream(file) << list.dump();
      std::fflush(nullptr);
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return;
    std::ifstream in(file);
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_array()) return;
    for (const auto& r : list)
      rows.push_back({r[0].get<std::string>(), r[1].get<std::string>(), r[2].get<double>(),
                      r[3].get<double>(), r[4].get<double>(), r[5].get<double>(),
                      r[6].get<double>(), r[7].get<long>(), r[8].get<long>()});
  };
  if (o.before) {
    std::fprintf(stderr, "render thread alone (frame-budgeted rasterising, no disk cache)\n");
    add(coldWarm, "cache-before", false, false, o.dwell);
  } else {
    std::vector<Step> noTime = coldOnly;
    for (std::size_t i = 1; i < noTime.size(); ++i) noTime[i].kind = "cold, no time ahead";
    std::fprintf(stderr, "cold, no time ahead: empty cache folder, no warm-up\n");
    add(noTime, "cache-none", true, false, 0.5);
    std::fprintf(stderr,
                 "cold and warm: empty cache folder at the start, warm-up, %.1f s a scene\n",
                 o.dwell);
    add(coldWarm, "cache", true, true, o.dwell);
    std::vector<Step> onDisk = coldOnly;
    for (std::size_t i = 1; i < onDisk.size(); ++i) onDisk[i].kind = "cold, cached on disk";
    std::fprintf(stderr, "cold, cached on disk: a new run on the cache folder filled above\n");
    add(onDisk, "cache", true, true, 0.5);
  }

  rows = medianPerScene(rows);
  std::printf("%-16s %-22s %15s %15s %10s %10s %10s %9s %11s\n", "scene", "kind", "first frame ms",
              "full size ms", "frame ms", "work ms", "load ms", "peak MiB", "pictures MiB");
  nlohmann::json out{{"rows", nlohmann::json::array()}};
  for (const Row& r : rows) {
    std::printf("%-16s %-22s %15.1f %15.1f %10.1f %10.1f %10.1f %9.1f %11.1f\n", r.scene.c_str(),
                r.kind.c_str(), r.firstFrameMs, r.fullSizeMs, r.frameMs, r.workMs, r.loadMs,
                static_cast<double>(r.peakKb) / 1024.0, static_cast<double>(r.texturesKb) / 1024.0);
    out["rows"].push_back({{"scene", r.scene},
                           {"kind", r.kind},
                           {"first_frame_ms", r.firstFrameMs},
                           {"full_size_ms", r.fullSizeMs},
                           {"frame_ms", r.frameMs},
                           {"load_ms", r.loadMs},
                           {"work_ms", r.workMs},
                           {"peak_kib", r.peakKb},
                           {"pictures_kib", r.texturesKb}});
  }
  std::printf(
      "\ncold: first load of the scene in the run; the run starts on an empty cache folder.\n"
      "  \"cold, no time ahead\": nothing prepared before the load (no warm-up).\n"
      "  \"cold\": the scene before it was shown for %.1f s while the warm-up ran.\n"
      "  \"cold, cached on disk\": a new run (empty memory) on the cache folder of the cold run.\n"
      "warm: loaded before in the run (the scene, the one before it, the scene again), %d times\n"
      "  over, the median kept.\n"
      "frame ms: the median frame time while the scene was shown (a switch cannot take less\n"
      "  than about one such frame). work ms: the median of a frame's own work (the step, the\n"
      "  drawing and the present, no waiting): what a later frame of the scene costs. load ms:\n"
      "  the engine preparing and instantiating the scene (part of the first frame's time).\n"
      "peak MiB: the process's peak resident memory when the scene was left; pictures MiB: the\n"
      "  most picture textures held while it was shown. -1: not reached within %.0f s.\n",
      o.dwell, kWarmRepeats, kGiveUpSeconds);
  if (!o.json.empty()) {
    std::ofstream file(o.json);
    file << out.dump(1) << '\n';
    if (!file) {
      std::fprintf(stderr, "scene_switch: cannot write %s\n", o.json.c_str());
      return 1;
    }
  }
  return 0;
}
