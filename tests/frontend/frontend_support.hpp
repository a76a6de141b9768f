// Shared pieces of the front-end tests: an engine set up like the game's, a temporary asset
// folder for pictures the tests draw themselves, and drawing into memory with the software
// renderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_handles.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/core/engine.hpp"

namespace bake::test {

// Sets an environment variable for the object's lifetime (nullptr: unset), then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

// SDL's offscreen video driver (no X server) for windows; under AddressSanitizer the dummy
// driver and the software renderer instead, since the offscreen driver's EGL and Mesa's GL
// drivers keep memory they never free, which the leak checker would lay on the test.
class TestVideo {
 public:
  TestVideo();

 private:
  ScopedEnv driver_;
  ScopedEnv renderer_;
};

// tests/frontend/fixtures
std::filesystem::path frontendFixtures();
std::filesystem::path referenceFolder();

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// An engine with the platform components, the game's catalogues (or those of `assets`) and the
// fixture scenes; every log line is kept.
struct FrontendEngine {
  explicit FrontendEngine(const std::filesystem::path& assets = BAKE_ASSET_DIR,
                          const std::filesystem::path& scenes = frontendFixtures());
  ComponentRegistry registry;  // outlives the engine
  Engine engine;
  std::vector<std::string> errors;
  std::vector<std::string> infos;
  void frames(int n);
  int errorsMentioning(const std::string& text) const;
};

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Rgba, Rgba) = default;
};
std::string describe(Rgba c);
// Every channel within `tolerance`.
bool near(Rgba a, Rgba b, int tolerance = 40);

// A software-rendered picture of the engine's frame (RGBA32).
class Frame {
 public:
  Frame(SurfacePtr surface) : surface_(std::move(surface)) {}
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgba at(int x, int y) const;  // SDL pixels, y down
  SDL_Surface* surface() const { return surface_.get(); }

 private:
  SurfacePtr surface_;
};

// Draws the engine's frame once at width x height (the engine's screen size is set to that).
Frame drawFrame(Engine& engine, int width = 1280, int height = 720);
// Loads a PNG as RGBA32; null when it cannot be read.
SurfacePtr loadPng(const std::filesystem::path& file);

// How two pictures of one size differ: the mean absolute difference per channel (0..255) and
// the number of pixels where some channel differs by more than `threshold`.
struct PictureDifference {
  double meanPerChannel = 0.0;
  long differingPixels = 0;
  bool sameSize = true;
};
PictureDifference compare(SDL_Surface* a, SDL_Surface* b, int threshold = 24);

}  // namespace bake::test
