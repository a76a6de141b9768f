/*
 * Supports the front-end tests by fixing the environment SDL reads, running an engine whose log is
 * kept, and turning its frame into pixels in memory. A test typically steps a FrontendEngine,
 * passes its engine to drawFrame, and then probes single pixels or compares the picture with one
 * from loadPng. Pictures from both sources are RGBA32, which lets compare work on raw bytes.
 */
#include "frontend/frontend_support.hpp"

#include <cstdlib>
#include <fstream>
#include <random>

#include <SDL_image.h>

#include "frontend/sdl/scene_drawer.hpp"

namespace bake::test {

namespace fs = std::filesystem;

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    had_ = true;
    // Copied, since the setenv or unsetenv below may invalidate the pointer getenv gave. had_
    // keeps a variable that was set but empty apart from one that was unset.
    old_ = old;
  }
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

#if defined(__SANITIZE_ADDRESS__)
TestVideo::TestVideo()
    : driver_("SDL_VIDEODRIVER", "dummy"), renderer_("SDL_RENDER_DRIVER", "software") {}
#else
TestVideo::TestVideo()
    : driver_("SDL_VIDEODRIVER", "offscreen"), renderer_("SDL_RENDER_DRIVER", nullptr) {}
#endif

fs::path frontendFixtures() {
  return fs::path(__FILE__).parent_path() / "fixtures";
}
fs::path referenceFolder() {
  return fs::path(__FILE__).parent_path() / "reference";
}

TempFolder::TempFolder() {
  std::random_device seed;
  path_ = fs::temp_directory_path() / ("bake_frontend_" + std::to_string(seed()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void TempFolder::write(const std::string& relative, const std::string& text) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

FrontendEngine::FrontendEngine(const fs::path& assets, const fs::path& scenes) {
  // Added before setupEngine so that messages logged during setup are kept too. The sink holds
  // this, so the object must stay at its address while the engine can log.
  engine.log().addSink([this](LogLevel level, const std::string& text) {
    (level == LogLevel::Error ? errors : infos).push_back(text);
  });
  registerPlatformComponents(registry);
  EngineConfig config;
  config.assetFolder = assets;
  config.sceneFolder = scenes;
  setupEngine(engine, config, registry);
}

void FrontendEngine::frames(int n) {
  for (int i = 0; i < n; ++i) engine.step(1.0f / 60.0f, 1.0f / 60.0f);
}

int FrontendEngine::errorsMentioning(const std::string& text) const {
  int n = 0;
  for (const auto& e : errors)
    if (e.find(text) != std::string::npos) ++n;
  return n;
}

std::string describe(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

bool near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

Rgba Frame::at(int x, int y) const {
  // Outside the picture each channel is -1, which equals no real pixel.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1, -1};
  const auto* p = static_cast<const Uint8*>(surface_->pixels) +
                  static_cast<std::ptrdiff_t>(y) * surface_->pitch +
                  static_cast<std::ptrdiff_t>(x) * 4;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), surface_->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

Frame drawFrame(Engine& engine, int width, int height) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  const Vec2 screen = engine.screenSize();
  engine.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
  {
    SceneDrawer drawer(renderer.get(), engine);
    drawer.draw();
    // SDL may queue draw commands; without a present, the flush is what makes sure they reach the
    // surface.
    SDL_RenderFlush(renderer.get());
  }
  engine.setScreenSize(screen);
  // The renderer draws into the surface, so it goes before the surface is handed over.
  renderer.reset();
  return Frame(std::move(surface));
}

SurfacePtr loadPng(const fs::path& file) {
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  if (!loaded) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

PictureDifference compare(SDL_Surface* a, SDL_Surface* b, int threshold) {
  PictureDifference d;
  // On a size mismatch the other fields stay zero, so check sameSize before reading them.
  if (a->w != b->w || a->h != b->h) {
    d.sameSize = false;
    return d;
  }
  double total = 0.0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa =
        static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
    const auto* pb =
        static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) {
        const int diff = std::abs(pa[x + c] - pb[x + c]);
        total += diff;
        worst = std::max(worst, diff);
      }
      // A pixel counts once, by its worst channel, and a difference equal to the threshold does
      // not count. In a 2x1 picture with one channel off by 80, differingPixels is 1 at threshold
      // 24 and the mean is 80 / 8 = 10.
      if (worst > threshold) ++d.differingPixels;
    }
  }
  d.meanPerChannel = total / (4.0 * a->w * a->h);
  return d;
}

}  // namespace bake::test
