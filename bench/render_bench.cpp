// The front end's drawing against bare SDL: the same sprites (bench_sprites.hpp) drawn by the
// SceneDrawer from an engine scene, and by plain SDL calls. Checks first that both draw the same
// picture; prints the ratio of the median frame times, then the ratio over frames taken in turn
// (the front end should stay within 10% of bare SDL).
//
// Then the busiest moment of each level of the game (busy_moments.hpp): the SceneDrawer draws
// the game's scene at that moment, and bare SDL replays the very copies it made (same textures,
// tints, places and turns) with one SDL_RenderCopyExF each, frames taken in turn.
//   render_bench [--moments_json=OUT] [--moment_frames=N] [benchmark options]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bare_sdl_draw.hpp"
#include "busy_moments.hpp"
#include "frontend/sdl/scene_drawer.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"

namespace {

using namespace benchsprites;

BenchWindow& window() {
  static BenchWindow w;
  return w;
}

// An engine holding the benchmark sprites as scene objects, with the game's catalogues.
struct SpriteScene {
  bake::ComponentRegistry registry;
  bake::Engine engine;
  explicit SpriteScene(int count) {
    bake::registerPlatformComponents(registry);
    bake::setupEngine(engine, bake::EngineConfig{}, registry);
    engine.setScreenSize({static_cast<float>(kScreenW), static_cast<float>(kScreenH)});
    bake::GameObject& cam = engine.scene().create("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0.0f, 0.0f, -10.0f});
    cam.add<bake::Camera>().background = {250 / 255.0f, 237 / 255.0f, 217 / 255.0f, 1.0f};
    int i = 0;
    for (const BenchSprite& s : makeSprites(count)) {
      bake::GameObject& o = engine.scene().create("sprite" + std::to_string(i++));
      const BenchPicture& p = kPictures[s.picture];
      const float scale = s.pixels / (p.size * kPixelsPerUnit);
      o.setPosition({s.x, s.y, 0.0f});
      o.setRotation(s.degrees);
      o.setLocalScale({scale, scale, 1.0f});
      auto& sprite = o.add<bake::Sprite>();
      sprite.sprite = p.name;
      sprite.color = {s.r, s.g, s.b, s.a};
    }
  }
};

void BM_BareSdl(benchmark::State& state) {
  SDL_Renderer* r = window().renderer();
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  BareScene scene(r, BAKE_ASSET_DIR "/sprites", static_cast<int>(state.range(0)));
  if (!scene.ok()) {
    state.SkipWithError("pictures missing");
    return;
  }
  for (int i = 0; i < 10; ++i) scene.drawFrame();
  for (auto _ : state) scene.drawFrame();
  state.SetLabel(window().describe());
}

void BM_FrontEnd(benchmark::State& state) {
  SDL_Renderer* r = window().renderer();
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  SpriteScene scene(static_cast<int>(state.range(0)));
  bake::SceneDrawer drawer(r, scene.engine);
  for (int i = 0; i < 10; ++i) {
    drawer.draw();
    finishFrame(r);
  }
  for (auto _ : state) {
    drawer.draw();
    finishFrame(r);
  }
  state.counters["rasterised"] = drawer.pictures().rasterisations();
  state.SetLabel(window().describe());
}

// Both run one after the other; scripts/bench runs them a few times over
// (--benchmark_repetitions=5), so a slow moment of the machine falls on both.
BENCHMARK(BM_BareSdl)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontEnd)->Arg(150)->Unit(benchmark::kMillisecond);

// Keeps the median frame time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median")
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatio() const {
    auto bare = medians_.find("BM_BareSdl");
    auto ours = medians_.find("BM_FrontEnd");
    if (bare == medians_.end() || ours == medians_.end() || bare->second <= 0.0) return;
    std::printf("front end / bare SDL frame time: %.3f (%.3f ms / %.3f ms; target at most 1.10)\n",
                ours->second / bare->second, ours->second, bare->second);
  }

 private:
  std::map<std::string, double> medians_;
};

// Reads the whole frame back.
std::vector<Uint8> framePixels(SDL_Renderer* r) {
  std::vector<Uint8> pixels(static_cast<std::size_t>(kScreenW) * kScreenH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kScreenW * 4);
  return pixels;
}

// Both benchmarks must draw the same picture, or the ratio compares different work.
void checkSamePicture() {
  SDL_Renderer* r = window().renderer();
  if (!r) return;
  BareScene bare(r, BAKE_ASSET_DIR "/sprites", 150);
  SpriteScene scene(150);
  bake::SceneDrawer drawer(r, scene.engine);
  drawer.draw();
  const std::vector<Uint8> ours = framePixels(r);
  SDL_RenderPresent(r);
  bare.drawUnpresented();
  const std::vector<Uint8> theirs = framePixels(r);
  SDL_RenderPresent(r);
  double total = 0.0;
  long differing = 0;
  for (std::size_t i = 0; i < ours.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
      const int d = std::abs(ours[i + c] - theirs[i + c]);
      total += d;
      worst = std::max(worst, d);
    }
    differing += worst > 24 ? 1 : 0;
  }
  std::printf("front end and bare SDL pictures: mean difference %.3f, %ld pixels differ\n",
              total / static_cast<double>(ours.size()), differing);
}

// Frames of the two drawings taken in turn, so a slow spell of the machine falls on both alike.
void interleavedRatio(int frames) {
  SDL_Renderer* r = window().renderer();
  if (!r) return;
  BareScene bare(r, BAKE_ASSET_DIR "/sprites", 150);
  SpriteScene scene(150);
  bake::SceneDrawer drawer(r, scene.engine);
  using Clock = std::chrono::steady_clock;
  Clock::duration bareTime{}, ourTime{};
  for (int i = 0; i < frames + 20; ++i) {
    const auto t0 = Clock::now();
    bare.drawFrame();
    const auto t1 = Clock::now();
    drawer.draw();
    finishFrame(r);
    const auto t2 = Clock::now();
    if (i < 20) continue;  // warm-up
    bareTime += t1 - t0;
    ourTime += t2 - t1;
  }
  const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count() / frames;
  const double ourMs = std::chrono::duration<double, std::milli>(ourTime).count() / frames;
  std::printf(
      "interleaved, %d frames each: front end %.3f ms, bare SDL %.3f ms, ratio %.3f (target at "
      "most 1.10)\n",
      frames, ourMs, bareMs, ourMs / bareMs);
}

// The copies of one recorded frame, made with SDL alone.
void replay(SDL_Renderer* r, const std::vector<bake::DrawCall>& calls, bake::Color bg) {
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
  SDL_SetRenderDrawColor(r, channel(bg.r), channel(bg.g), channel(bg.b), 255);
  SDL_RenderClear(r);
  for (const bake::DrawCall& c : calls) {
    SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.texture, c.a);
    SDL_RenderCopyExF(r, c.texture, c.wholeTexture ? nullptr : &c.source, &c.target, c.angle,
                      nullptr, c.flip);
  }
}

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct MomentResult {
  int level = 0;
  busy::Moment moment;
  std::size_t copies = 0;
  // The frame drawn as the window does against it drawn whole: pixels that differ, the most one
  // channel differs, and the picture textures each way.
  std::size_t differingPixels = 0;
  int worstDifference = 0;
  std::size_t keptKib = 0, wholeKib = 0;
  double oursMs = 0.0, bareMs = 0.0;        // medians of the frames
  double oursCpuMs = 0.0, bareCpuMs = 0.0;  // medians of handing the copies to SDL
};

// Draws the game's scene as it is now, `frames` times each way, in turn.
MomentResult measureMoment(bake::Engine& engine, int frames) {
  MomentResult out;
  SDL_Renderer* r = window().renderer();
  bake::SceneDrawer drawer(r, engine);
  for (int i = 0; i < 3; ++i) {  // every picture rasterised at its size before timing
    drawer.draw();
    finishFrame(r);
  }
  // The window leaves out the rows of a copy that opaque copies after it hide, and keeps only the
  // part of a large picture that the screen shows: the same frame drawn whole must be the same
  // pixels.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  std::vector<Uint32> whole(static_cast<std::size_t>(w) * h), leftOut(whole.size());
  drawer.draw();
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, whole.data(), w * 4);
  finishFrame(r);
  std::size_t keptBytes = 0;
  {
    // As the window draws: hidden rows left out, large pictures kept in the part on the screen.
    bake::SceneDrawer windowLike(r, engine);
    windowLike.setLeaveOutHidden(true);
    windowLike.pictures().setKeepVisibleParts(true);
    windowLike.draw();
    finishFrame(r);
    windowLike.draw();
    keptBytes = windowLike.pictures().textureBytes();
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, leftOut.data(), w * 4);
    finishFrame(r);
  }
  drawer.setLeaveOutHidden(true);
  std::size_t differing = 0;
  int worst = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    differing += whole[i] != leftOut[i];
    for (int sh = 0; sh < 32; sh += 8)
      worst = std::max(worst, std::abs(static_cast<int>((whole[i] >> sh) & 255) -
                                       static_cast<int>((leftOut[i] >> sh) & 255)));
  }
  out.worstDifference = worst;
  out.differingPixels = differing;
  out.keptKib = keptBytes / 1024;
  out.wholeKib = drawer.pictures().textureBytes() / 1024;
  std::vector<bake::DrawCall> calls;
  drawer.recordCalls(&calls);
  drawer.draw();
  finishFrame(r);
  drawer.recordCalls(nullptr);
  out.copies = calls.size();
  const bake::Camera* camera = bake::Camera::main(engine);
  const bake::Color bg = camera ? camera->background : bake::Color{0.2f, 0.2f, 0.2f, 1.0f};
  // One frame either way: the time to hand the copies to SDL, and the whole frame with the GPU's
  // work and the present. The order swaps every frame, so neither always follows a present.
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  std::vector<double> ours, bare, oursCpu, bareCpu;
  const auto frame = [&](bool front, bool keep) {
    const auto t0 = Clock::now();
    if (front)
      drawer.draw();
    else
      replay(r, calls, bg);
    const auto t1 = Clock::now();
    finishFrame(r);
    const auto t2 = Clock::now();
    if (!keep) return;
    (front ? ours : bare).push_back(ms(t2 - t0));
    (front ? oursCpu : bareCpu).push_back(ms(t1 - t0));
  };
  for (int i = 0; i < frames + 10; ++i) {
    const bool keep = i >= 10;  // warm-up first
    frame(i % 2 == 0, keep);
    frame(i % 2 != 0, keep);
  }
  out.oursCpuMs = medianOf(oursCpu);
  out.bareCpuMs = medianOf(bareCpu);
  out.oursMs = medianOf(ours);
  out.bareMs = medianOf(bare);
  return out;
}

// The busiest moment of each level, found by one headless play of the demo script and reached by
// a second one. Returns false when the game could not be played.
bool busiestMoments(int frames, const std::string& jsonPath) {
  if (!window().renderer()) return false;
  const std::string script = std::string(BAKE_ASSET_DIR) + "/demo/whole-game.script";
  std::string error;
  const std::vector<busy::Moment> moments = busy::findBusiest(script, error);
  busy::Game game(script, error);
  if (!error.empty()) {
    std::fprintf(stderr, "busiest moments: %s\n", error.c_str());
    return false;
  }
  std::vector<MomentResult> results;
  for (int level = 1; level <= busy::kLevels; ++level) {
    const busy::Moment& m = moments[static_cast<std::size_t>(level - 1)];
    if (m.things < 0 || !game.playTo(m.frame)) {
      std::fprintf(stderr, "busiest moments: level %d was not reached\n", level);
      return false;
    }
    MomentResult res = measureMoment(game.engine(), frames);
    res.level = level;
    res.moment = m;
    std::printf(
        "level %d busiest moment: \"%s\" at %.2f s, %d things, %zu copies: front end %.3f ms, "
        "bare SDL %.3f ms, ratio %.3f (target at most 1.10); handing the copies to SDL: %.3f ms "
        "against %.3f ms; drawn as the window does: %zu pixels differ (at most by %d), pictures "
        "%zu KiB against %zu KiB\n",
        level, m.scene.c_str(), static_cast<double>(m.frame) / 60.0, m.things, res.copies,
        res.oursMs, res.bareMs, res.oursMs / res.bareMs, res.oursCpuMs, res.bareCpuMs,
        res.differingPixels, res.worstDifference, res.keptKib, res.wholeKib);
    results.push_back(res);
  }
  if (jsonPath.empty()) return true;
  std::ofstream json(jsonPath);
  json << "{\"renderer\":\"" << window().describe() << "\",\"moments\":[";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const MomentResult& res = results[i];
    json << (i ? "," : "") << "{\"level\":" << res.level << ",\"scene\":\"" << res.moment.scene
         << "\",\"seconds\":" << static_cast<double>(res.moment.frame) / 60.0
         << ",\"things\":" << res.moment.things << ",\"copies\":" << res.copies
         << ",\"front_end_ms\":" << res.oursMs << ",\"bare_ms\":" << res.bareMs
         << ",\"front_end_submit_ms\":" << res.oursCpuMs << ",\"bare_submit_ms\":" << res.bareCpuMs
         << "}";
  }
  json << "]}\n";
  if (!json) std::fprintf(stderr, "render_bench: cannot write %s\n", jsonPath.c_str());
  return static_cast<bool>(json);
}

// Takes "--NAME=VALUE" out of the arguments (benchmark::Initialize rejects what it does not know).
std::string takeOption(int& argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + "=";
  std::string value;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
      value = argv[i] + prefix.size();
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string momentsJson = takeOption(argc, argv, "moments_json");
  const std::string momentFrames = takeOption(argc, argv, "moment_frames");
  const int frames = momentFrames.empty() ? 300 : std::atoi(momentFrames.c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (frames < 1) {
    std::fprintf(stderr, "render_bench: --moment_frames must be above 0\n");
    return 2;
  }
  checkSamePicture();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
  interleavedRatio(frames);
  const bool moments = busiestMoments(frames, momentsJson);
  benchmark::Shutdown();
  return moments ? 0 : 1;
}
