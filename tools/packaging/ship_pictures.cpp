// ship_pictures: the pictures the game's first frame (the main menu) draws, rasterised at build
// time at the pixel sizes they have on the given screens, in the disk cache's format, so that a
// first launch draws its first frame without rasterising (see
// src/frontend/sdl/shipped_pictures.hpp). The rasterising is the game's own (the window's workers'
// path), so the pixels are the game's.
//
//   ship_pictures ASSETS OUT WxH [WxH...]
//
// ASSETS is the game's asset folder; OUT is made anew. Fails (exit 1) on any problem.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl/shipped_pictures.hpp"
#include "levels/launch_game.hpp"

namespace {

// The window's first frame is stepped by one frame at 60 Hz.
constexpr float kFrameSeconds = 1.0f / 60.0f;

bool parseScreen(const std::string& text, bake::Vec2& out) {
  int w = 0, h = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 1 || h < 1) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: ship_pictures ASSETS OUT WxH [WxH...]\n");
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  std::vector<bake::Vec2> screens;
  for (int i = 3; i < argc; ++i) {
    bake::Vec2 screen;
    if (!parseScreen(argv[i], screen)) {
      std::fprintf(stderr, "ship_pictures: \"%s\" is not a screen size WxH\n", argv[i]);
      return 2;
    }
    screens.push_back(screen);
  }
  // The game launched as the window launches it, one frame stepped and its drawing noted, on
  // each screen: the pictures and sizes the first frame asks for.
  std::vector<bake::PlannedPicture> pictures;
  std::vector<std::string> problems;
  std::unique_ptr<bake::SpriteCatalog> catalog;
  for (const bake::Vec2 screen : screens) {
    bake::GameRegistry registry;
    bake::Engine engine;
    engine.log().addSink([&problems](bake::LogLevel level, const std::string& line) {
      if (level == bake::LogLevel::Error) problems.push_back(line);
    });
    bake::LaunchOptions launch;
    launch.config.assetFolder = assets;
    if (!bake::launchGame(engine, registry, launch)) {
      problems.push_back("the main menu does not load");
      break;
    }
    engine.setScreenSize(screen);
    engine.step(kFrameSeconds, kFrameSeconds);
    for (const bake::PlannedPicture& p : bake::framePictures(engine))
      if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
    if (!catalog)
      catalog = std::make_unique<bake::SpriteCatalog>(engine.service<bake::SpriteCatalog>());
  }
  int written = 0;
  if (problems.empty() && catalog) written = bake::shipPictures(pictures, *catalog, out, problems);
  for (const std::string& p : problems) std::fprintf(stderr, "ship_pictures: %s\n", p.c_str());
  if (!problems.empty() || written == 0) return 1;
  std::printf("ship_pictures: %d pictures in %s\n", written, out.string().c_str());
  return 0;
}
