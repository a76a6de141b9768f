// ship_pictures: the pictures the main menu shows when it loads, rasterised at build time at the
// pixel sizes they have on the given screens, in the disk cache's format, so that a first launch
// draws its first frame without rasterising (see src/frontend/sdl/shipped_pictures.hpp). The
// rasterising is the game's own (the window's workers' path), so the pixels are the game's.
//
//   ship_pictures ASSETS OUT WxH [WxH...]
//
// ASSETS is the game's asset folder; OUT is made anew. Fails (exit 1) on any problem.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/sdl/picture_workers.hpp"
#include "frontend/sdl/shipped_pictures.hpp"
#include "platform/content/catalogs.hpp"

namespace {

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
  bake::SpriteCatalog catalog;
  std::vector<std::string> problems = bake::loadSpriteCatalog(assets / "sprites", catalog);
  const std::filesystem::path sceneFile = assets / "scenes" / "mainmenu.json";
  std::string text;
  if (!bake::readWholeFile(sceneFile.string(), text))
    problems.push_back(sceneFile.string() + ": the file cannot be read");
  const nlohmann::json scene = nlohmann::json::parse(text, nullptr, false);
  if (scene.is_discarded()) problems.push_back(sceneFile.string() + ": not JSON");
  int written = 0;
  if (problems.empty()) written = bake::shipScenePictures(scene, catalog, screens, out, problems);
  for (const std::string& p : problems) std::fprintf(stderr, "ship_pictures: %s\n", p.c_str());
  if (!problems.empty() || written == 0) return 1;
  std::printf("ship_pictures: %d pictures in %s\n", written, out.string().c_str());
  return 0;
}
