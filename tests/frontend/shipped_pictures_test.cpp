// The pictures shipped with the game already rasterised: a first launch (an empty picture cache)
// reads them instead of rasterising; one that is damaged or of another SVG reader is rasterised
// as without it; the shipped folder is only ever read, and the user's cache fills as before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/frontend_support.hpp"
#include "frontend/picture_files.hpp"
#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/picture_cache_plan.hpp"
#include "frontend/sdl/picture_workers.hpp"
#include "frontend/sdl/shipped_pictures.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;

// A menu of one shown picture and one hidden one.
constexpr const char* kMenu = R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "halfHeight": 3}]},
  {"name": "shown", "scale": [2, 2], "components": [{"type": "Sprite", "sprite": "fixture_circle"}]},
  {"name": "hidden", "active": false,
   "components": [{"type": "Sprite", "sprite": "fixture_square"}]}
]})";

// Every file under `folder` with its bytes and the time it was last written.
std::map<fs::path, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& folder) {
  std::map<fs::path, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path()] = {readFile(e.path()), e.last_write_time()};
  return files;
}

std::vector<fs::path> pictureFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".px") files.push_back(it->path().filename());
  return files;
}

// Read-only for everyone (or writable again, to be removed).
void setWritable(const fs::path& folder, bool writable) {
  const auto dirs = writable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec;
  const auto files =
      writable ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::owner_read;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    fs::permissions(e.path(), e.is_directory() ? dirs : files);
  fs::permissions(folder, dirs);
}

struct FirstLaunch {
  FirstLaunch() {
    scenes.write("menu.json", kMenu);
    fe = std::make_unique<FrontendEngine>(BAKE_ASSET_DIR, scenes.path());
    fe->engine.setScreenSize({1280.0f, 720.0f});
    EXPECT_TRUE(fe->engine.loadSceneNow("menu"));
    fe->frames(1);
    std::vector<std::string> problems;
    EXPECT_EQ(shipPictures(framePictures(fe->engine), catalog(), shipped(), problems), 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  const SpriteCatalog& catalog() const { return fe->engine.service<SpriteCatalog>(); }
  fs::path shipped() const { return build.path() / kShippedPicturesFolder; }
  // The shown picture's side, its file's name and its SVG text.
  int side() const {
    return scenePictures(nlohmann::json::parse(kMenu), catalog(), {1280.0f, 720.0f})[0].side;
  }
  std::string svg() const {
    return readFile(fs::path(catalog().folder) / catalog().find("fixture_circle")->file);
  }
  std::string fileName() const { return pictureFileName(contentHash(svg()), side(), side()); }
  // Draws the shown picture frame after frame until it comes at full size.
  Picture shownAtFullSize(PictureCache& cache) {
    Picture p;
    const float pixels = 240.0f;
    for (int frame = 0; frame < 2000; ++frame) {
      cache.beginFrame(6.0);
      p = cache.get(catalog(), catalog().find("fixture_circle"), pixels, pixels);
      if (cache.previewsThisFrame() == 0) break;
      SDL_Delay(5);
    }
    return p;
  }
  void waitIdle(const PictureCache& cache) {
    for (int i = 0; i < 2000 && !cache.backgroundIdle(); ++i) SDL_Delay(5);
  }
  int infosMentioning(const std::string& text) const {
    return static_cast<int>(std::count_if(fe->infos.begin(), fe->infos.end(), [&](const auto& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  TempFolder scenes, build, cacheHome;
  ScopedEnv cache{"XDG_CACHE_HOME", cacheHome.path().c_str()};
  std::unique_ptr<FrontendEngine> fe;
  SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
};

TEST(ShippedPictures, AFirstLaunchReadsThemAndRasterisesNothingBeforeItsFirstFrame) {
  FirstLaunch w;
  // What the first frame draws, at the size it asks for; not the hidden picture.
  EXPECT_EQ(framePictures(w.fe->engine),
            (std::vector<PlannedPicture>{{"fixture_circle", w.side(), true}}));
  // The shipped pixels are those the game rasterises.
  PictureRuns file;
  const ShippedPictures shippedPictures(w.shipped());
  ASSERT_TRUE(shippedPictures.read(contentHash(w.svg()), w.side(), w.side(), file));
  std::string error;
  EXPECT_TRUE(samePixels(
      *decodeRuns(file.runs.data(), file.runs.size(), file.width, file.height, file.format),
      *rasteriseSvg(w.svg(), w.side(), w.side(), error)));

  const auto before = snapshot(w.shipped());
  setWritable(w.shipped(), false);
  {
    PictureCache cache(w.renderer.get(), w.fe->engine);
    cache.setProgressive(true);
    cache.startInWindow(PictureCache::windowWorkers(w.fe->engine, true, w.shipped()));
    w.waitIdle(cache);
    cache.beginFrame(6.0);
    const Picture p = cache.get(w.catalog(), w.catalog().find("fixture_circle"), 240.0f, 240.0f);
    EXPECT_EQ(p.width, w.side());
    EXPECT_EQ(cache.previewsThisFrame(), 0);
    EXPECT_EQ(cache.rasterisations(), 0);  // nothing on the render thread
    EXPECT_EQ(cache.diskReads(), 1);       // read from the shipped folder
    // Nothing rasterised on the workers either (it would be saved), nor copied.
    EXPECT_TRUE(pictureFiles(w.cacheHome.path()).empty());

    // The warm-up fills the user's cache as before with what was not shipped.
    cache.warmUp();
    w.waitIdle(cache);
    const std::vector<fs::path> cached = pictureFiles(w.cacheHome.path());
    EXPECT_EQ(cached.size(), 1u);
    EXPECT_EQ(std::count(cached.begin(), cached.end(), w.fileName()), 0);
  }
  setWritable(w.shipped(), true);
  EXPECT_EQ(snapshot(w.shipped()), before);  // never written, trimmed or tidied
  EXPECT_EQ(w.infosMentioning("shipped"), 0);
  EXPECT_TRUE(w.fe->errors.empty()) << w.fe->errors.front();
}

TEST(ShippedPictures, OneDamagedOrOfAnotherSvgReaderIsRasterisedInsteadAndNamedOnce) {
  struct Case {
    const char* what;
    // Spoils the shipped folder; returns what the log line names.
    std::function<std::string(const fs::path& versioned, const fs::path& file)> spoil;
  };
  const std::vector<Case> cases = {
      {"damaged in its pixels",
       [](const fs::path&, const fs::path& file) {
         const std::string bytes = readFile(file);
         writeFile(file, flipped(bytes, bytes.size() - 6));
         return file.string();
       }},
      {"truncated",
       [](const fs::path&, const fs::path& file) {
         writeFile(file, readFile(file).substr(0, 100));
         return file.string();
       }},
      {"of another SVG reader",
       [](const fs::path& versioned, const fs::path&) {
         fs::rename(versioned, versioned.parent_path() / "pictures-v2-svg0.0.1");
         return versioned.parent_path().string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FirstLaunch w;
    const fs::path versioned = w.shipped() / pictureFolderName();
    const std::string named = c.spoil(versioned, versioned / w.fileName());
    {
      PictureCache cache(w.renderer.get(), w.fe->engine);
      cache.setProgressive(true);
      cache.startInWindow(PictureCache::windowWorkers(w.fe->engine, true, w.shipped()));
      const Picture p = w.shownAtFullSize(cache);
      EXPECT_EQ(p.width, w.side());
      EXPECT_FALSE(p.placeholder);
      w.waitIdle(cache);
      for (int frame = 0; frame < 3; ++frame) cache.beginFrame(6.0);
    }
    // Rasterised, and kept in the user's cache for the next run.
    const std::vector<fs::path> cached = pictureFiles(w.cacheHome.path());
    EXPECT_EQ(std::count(cached.begin(), cached.end(), w.fileName()), 1);
    EXPECT_EQ(w.infosMentioning(named), 1);
    EXPECT_EQ(w.infosMentioning("shipped"), 1);
    EXPECT_TRUE(w.fe->errors.empty()) << w.fe->errors.front();
  }
}

TEST(ShippedPictures, AreFoundBesideTheInstalledAssetsOrTheBuildFoldersBinary) {
  TempFolder root;
  const fs::path r = root.path();
  root.write("usr/share/bakeshop/shipped-pictures/x", "");
  root.write("build/CMakeCache.txt", "");
  root.write("build/shipped-pictures/x", "");
  root.write("loose/shipped-pictures/x", "");
  struct Case {
    fs::path binary, assets, found;
  };
  const std::vector<Case> cases = {
      {r / "usr/games/bakeshop", r / "usr/share/bakeshop",
       r / "usr/share/bakeshop/shipped-pictures"},
      {r / "build/bakeshop", r / "source/assets", r / "build/shipped-pictures"},
      {r / "loose/bakeshop", r / "source/assets", {}},  // not a build folder
      {r / "elsewhere/bakeshop", r / "source/assets", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findShippedPictures(c.binary, c.assets), c.found) << c.binary;
}

}  // namespace
}  // namespace bake::test
