// Pictures made off the render thread and kept on disk between runs (the window's mode): the
// forecast of a scene's pictures from its file, and the picture cache with its workers. What these
// show must be the very pixels of a picture rasterised at once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>

#include "frontend/frontend_support.hpp"
#include "frontend/picture_files.hpp"
#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/picture_cache_plan.hpp"
#include "frontend/sdl/picture_workers.hpp"

namespace bake {
void PrintTo(const PlannedPicture& p, std::ostream* os) {
  *os << p.sprite << "@" << p.side << (p.active ? "" : " (hidden)");
  if (p.shown)
    *os << " showing " << p.shown->x << "," << p.shown->y << " " << p.shown->w << "x" << p.shown->h;
}
}  // namespace bake

namespace bake::test {
namespace {

namespace fs = std::filesystem;

// Draws one picture over a whole surface of its own size.
SurfacePtr drawn(const Picture& p) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr r(SDL_CreateSoftwareRenderer(s.get()));
  SDL_SetRenderDrawColor(r.get(), 0, 0, 0, 255);
  SDL_RenderClear(r.get());
  SDL_RenderCopy(r.get(), p.texture, nullptr, nullptr);
  SDL_RenderFlush(r.get());
  return s;
}

// Repeats `step` until `done` (workers finish at their own pace); the bound only stops a hang.
bool eventually(const std::function<bool()>& done, const std::function<void()>& step = {}) {
  // 4000 turns of 5 ms make at least 20 seconds, plus whatever the steps take. The step runs
  // before the test in each turn, so `done` judges what this turn's step has just set.
  for (int i = 0; i < 4000; ++i) {
    if (step) step();
    if (done()) return true;
    SDL_Delay(5);
  }
  return false;
}

TEST(ScenePictures, AreTheSpritesOfTheFileAtTheSizeTheirObjectsHave) {
  SpriteCatalog catalog;
  catalog.add({"square", "square.svg", {1.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"wide", "wide.svg", {2.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"frame1", "f1.svg", {1.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"frame2", "f2.svg", {1.0f, 1.0f}, {0.5f, 0.5f}});
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "cam", "components": [{"type": "Camera", "halfHeight": 3}]},
    {"name": "big", "scale": [2, 2], "components": [{"type": "Sprite", "sprite": "square"}]},
    {"name": "parent", "scale": [2, 1], "components": [], "children": [
      {"name": "child", "scale": [1.5, 1],
       "components": [{"type": "ClippedSprite", "sprite": "wide"}]}]},
    {"name": "hidden", "active": false, "children": [
      {"name": "inside", "components": [{"type": "Sprite", "sprite": "square"}]}]},
    {"name": "mirrored", "scale": [-2, 2], "components": [{"type": "Sprite", "sprite": "square"}]},
    {"name": "anim", "components": [{"type": "SpriteAnimator", "clips": [
      {"name": "a", "frames": ["frame1", "frame2", "unknown"]}]}]},
    {"name": "odd", "scale": "big", "components": [
      {"type": "Sprite", "sprite": 7}, {"type": "Sprite", "sprite": "not_in_catalogue"},
      {"type": "Sprite"}, "not a component", {"type": "Sprite", "sprite": "square"}]},
    {"name": "panel", "active": false, "components": [{"type": "Sprite", "sprite": "wide"}]}
  ]})");
  // 720 pixels for 6 units: 120 a unit. One row per picture and size: "mirrored" is "big"
  // again, and "odd" (whose bad scale counts as 1) shows the hidden "inside"'s picture at once.
  // Every sprite is whole on the screen; what a sprite shows is known only of upright Sprites
  // ("mirrored" across is drawn turned half round, so "big"'s picture has none).
  const Rect all{0.0f, 0.0f, 1.0f, 1.0f};
  const std::vector<PlannedPicture> want = {
      {"square", rasterSize(240.0f), true, std::nullopt},
      {"wide", rasterSize(720.0f), true, std::nullopt},
      {"square", rasterSize(120.0f), true, all},
      {"frame1", rasterSize(120.0f), true, std::nullopt},
      {"frame2", rasterSize(120.0f), true, std::nullopt},
      {"wide", rasterSize(240.0f), false, all},
  };
  EXPECT_EQ(scenePictures(scene, catalog, {1280.0f, 720.0f}), want);

  // A 4:3 screen sees more of the world above and below: 720 pixels for 8 units.
  const auto narrow = scenePictures(scene, catalog, {960.0f, 720.0f});
  ASSERT_FALSE(narrow.empty());
  EXPECT_EQ(narrow[0].side, rasterSize(180.0f));

  for (const char* text : {R"([])", R"({"objects": 3})", R"({})", R"("scene")"})
    EXPECT_TRUE(scenePictures(nlohmann::json::parse(text), catalog, {1280, 720}).empty()) << text;
  EXPECT_TRUE(scenePictures(scene, catalog, {0.0f, 0.0f}).empty());
}

// What the screen shows of each picture where the file puts it, worked out as drawScene does:
// the camera's place, the objects' places and scales through their parents, pivots, mirrors.
TEST(ScenePictures, KnowThePartOfEachPictureTheScreenShows) {
  SpriteCatalog catalog;
  catalog.add({"bg", "bg.svg", {16.0f, 8.0f}, {0.5f, 0.5f}});
  catalog.add({"table", "table.svg", {20.0f, 2.0f}, {0.5f, 0.0f}});
  catalog.add({"cup", "cup.svg", {2.0f, 2.0f}, {0.0f, 0.0f}});
  // 120 pixels a unit; the camera at (2, 1) sees x from -10/3 to 22/3 and y from -2 to 4.
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "cam", "position": [2, 1, -10], "components": [{"type": "Camera", "halfHeight": 3}]},
    {"name": "bg", "position": [0, 0, 5], "components": [{"type": "Sprite", "sprite": "bg"}]},
    {"name": "shelf", "position": [1, 1], "scale": [0.5, 2], "children": [
      {"name": "table", "position": [4, -1.5],
       "components": [{"type": "Sprite", "sprite": "table", "flipX": true}]}]},
    {"name": "upside", "position": [6, 3], "scale": [1, -1],
     "components": [{"type": "Sprite", "sprite": "cup"}]},
    {"name": "left", "position": [7, 3.5], "components": [{"type": "Sprite", "sprite": "cup"}]},
    {"name": "turned", "rotation": 30, "scale": [2, 2],
     "components": [{"type": "Sprite", "sprite": "cup"}]}
  ]})");
  const auto planned = scenePictures(scene, catalog, {1280.0f, 720.0f});
  ASSERT_EQ(planned.size(), 4u);
  const auto near = [](const std::optional<Rect>& got, const Rect& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, want.x, 1e-5f);
    EXPECT_NEAR(got->y, want.y, 1e-5f);
    EXPECT_NEAR(got->w, want.w, 1e-5f);
    EXPECT_NEAR(got->h, want.h, 1e-5f);
  };
  // The background, x -8..8 and y -4..4: cut at both ends across, from the top down to y -2.
  near(planned[0].shown, {(8.0f - 10.0f / 3.0f) / 16.0f, 0.0f, (32.0f / 3.0f) / 16.0f, 0.75f});
  // The table is 10 by 4 units in the world (the shelf halves it across and doubles it down), at
  // x -2..8 and y -2..2 (its pivot at its bottom): the screen's right edge cuts it at 22/3, which
  // is its left in the picture, mirrored across.
  near(planned[1].shown, {(8.0f - 22.0f / 3.0f) / 10.0f, 0.0f, 1.0f - 2.0f / 30.0f, 1.0f});
  // The cup upside down at x 6..8 and y 1..3 (its pivot is a corner), whole but for the right
  // third; the other, at x 7..9 and y 3.5..5.5, only its bottom left (x 0..1/6, y 0.75..1).
  // The part that holds both.
  near(planned[2].shown, {0.0f, 0.0f, 2.0f / 3.0f, 1.0f});
  // A turned sprite's is not known.
  EXPECT_EQ(planned[3].sprite, "cup");
  EXPECT_FALSE(planned[3].shown.has_value());
}

// A software renderer to make textures with, and a picture cache on it.
struct Canvas {
  // The order of the two members matters: the renderer is made from the surface and draws into its
  // memory. Members are destroyed in reverse, so the renderer goes first.
  SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
};

// Draws `sprite` at `pixels` (long side) until it comes at full size.
Picture fullSize(PictureCache& cache, const SpriteCatalog& catalog, const std::string& sprite,
                 float pixels) {
  // The sprite has to be in the catalogue, since its size is read without a check.
  const SpriteInfo* info = catalog.find(sprite);
  Picture p;
  const bool done = eventually(
      [&] { return cache.previewsThisFrame() == 0; },
      [&] {
        // A new frame starts before every request, so the preview count tested afterwards speaks
        // of this one picture. It falls to 0 once the request is met at full size.
        cache.beginFrame(6.0);
        // The longer side gets `pixels` and the other its share: a sprite of size 2 by 1 asked for
        // at 300 becomes 300 by 150.
        p = cache.get(catalog, info, pixels * info->size.x / std::max(info->size.x, info->size.y),
                      pixels * info->size.y / std::max(info->size.x, info->size.y));
      });
  EXPECT_TRUE(done) << sprite << " never came at full size";
  return p;
}

TEST(BackgroundPictures, AreThePixelsOfARasterisationAtOnceAndComeBackFromDiskInTheNextRun) {
  FrontendEngine fe;
  const auto& catalog = fe.engine.service<SpriteCatalog>();
  TempFolder folder;
  Canvas canvas;
  struct Case {
    const char* sprite;
    float pixels;
  };
  // flour_top is 1.2 x 0.4 and its SVG 240 x 80: asked for at 160 x 53, the SVG reader keeps the
  // proportions and makes it 159 x 53.
  const std::vector<Case> cases = {{"bakery_bg", 1500.0f},
                                   {"fixture_circle", 100.0f},
                                   {"fixture_square", 300.0f},
                                   {"flour_top", 160.0f}};
  std::vector<SurfacePtr> references;
  {
    PictureCache whole(canvas.renderer.get(), fe.engine);
    for (const Case& c : cases)
      references.push_back(drawn(fullSize(whole, catalog, c.sprite, c.pixels)));
  }
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run: rasterised on the workers" : "second run: from disk");
    PictureCache cache(canvas.renderer.get(), fe.engine);
    cache.setProgressive(true);
    cache.startBackground(2, folder.path());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].sprite);
      const Picture p = fullSize(cache, catalog, cases[i].sprite, cases[i].pixels);
      ASSERT_TRUE(p.texture);
      EXPECT_FALSE(p.placeholder);
      EXPECT_TRUE(samePixels(*drawn(p), *references[i]));
    }
    if (run == 1) {
      EXPECT_EQ(cache.diskReads(), static_cast<int>(cases.size()));
    }
  }
  EXPECT_TRUE(fe.errors.empty()) << fe.errors.front();
}

// Two small scenes of the game's pictures, in a folder of their own.
constexpr const char* kFirstScene = R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "halfHeight": 3}]},
  {"name": "a", "scale": [2, 2], "components": [{"type": "Sprite", "sprite": "fixture_circle"}]},
  {"name": "b", "active": false,
   "components": [{"type": "Sprite", "sprite": "fixture_square"}]}
]})";
// This scene shows the square and no circle, so going from the first scene to this one leaves the
// circle undrawn.
constexpr const char* kSecondScene = R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "halfHeight": 3}]},
  {"name": "c", "scale": [3, 1.5], "components": [{"type": "Sprite", "sprite": "fixture_square"}]}
]})";

struct SceneWorld {
  SceneWorld() {
    scenes.write("first.json", kFirstScene);
    scenes.write("second.json", kSecondScene);
    // The engine is made here and not in the member's initialiser because the scene files have to
    // be in the folder it is given. The screen size set next is the one plan() uses, so that
    // forecast and engine agree on the pixels per unit.
    fe = std::make_unique<FrontendEngine>(BAKE_ASSET_DIR, scenes.path());
    fe->engine.setScreenSize({1280.0f, 720.0f});
  }
  const SpriteCatalog& catalog() const { return fe->engine.service<SpriteCatalog>(); }
  // The disk cache's file of a planned picture.
  fs::path fileOf(const DiskPictures& disk, const PlannedPicture& p) const {
    // The file name is worked out independently of the PictureCache: the long side becomes a box
    // of width and height, and the SVG's bytes become the hash. Should the cache derive either
    // differently, the tests waiting for these files would time out.
    const SpriteInfo* info = catalog().find(p.sprite);
    int w = 0, h = 0;
    rasterBox(info->size, p.side, w, h);
    const std::string svg = readFile(fs::path(catalog().folder) / info->file);
    return disk.fileOf(contentHash(svg), w, h);
  }
  std::vector<PlannedPicture> plan(const char* text) const {
    return scenePictures(nlohmann::json::parse(text), catalog(), {1280.0f, 720.0f});
  }
  // Members are destroyed from the bottom up: the canvas and the engine go before the two folders.
  // The tests declare their PictureCache after the SceneWorld, so it is gone before the renderer
  // and engine it refers to.
  TempFolder scenes;
  TempFolder cache;
  std::unique_ptr<FrontendEngine> fe;
  Canvas canvas;
};

TEST(BackgroundPictures, ALoadingScenesPicturesAreMadeAheadOfItsFirstFrame) {
  SceneWorld w;
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  cache.setProgressive(true);
  // The workers have to be running before the scene is loaded, as the loading is what sets off the
  // making of its pictures. No draw has asked for anything when the files appear.
  cache.startBackground(2, w.cache.path());
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  const DiskPictures disk(w.cache.path());
  const auto planned = w.plan(kFirstScene);
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_FALSE(planned[1].active);
  // Both go to the disk, the hidden one too, for when it shows.
  EXPECT_TRUE(eventually([&] {
    return fs::exists(w.fileOf(disk, planned[0])) && fs::exists(w.fileOf(disk, planned[1]));
  }));
  cache.beginFrame(6.0);
  const Picture a = cache.get(w.catalog(), w.catalog().find("fixture_circle"), 240.0f, 240.0f);
  // The 240 pixels asked for must lead to the same raster size as the forecast. If the two rounded
  // differently, the picture made ahead would be of no use here.
  EXPECT_EQ(a.width, planned[0].side);
  EXPECT_EQ(cache.previewsThisFrame(), 0);
  EXPECT_EQ(cache.rasterisations(), 0);  // nothing rasterised on the render thread
  EXPECT_EQ(cache.diskReads(), 0);       // handed over as made, not read back

  // Back to the scene again: what is held already is not made or read once more.
  ASSERT_TRUE(w.fe->engine.loadSceneNow("second"));
  cache.beginFrame(6.0);
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  // The counts below are to show that nothing was done, which means something only once the
  // workers have no work left.
  EXPECT_TRUE(eventually([&] { return cache.backgroundIdle(); }));
  cache.beginFrame(6.0);
  // The same texture pointer as before shows that the picture was kept through the change of scene
  // and not built anew.
  EXPECT_EQ(cache.get(w.catalog(), w.catalog().find("fixture_circle"), 240.0f, 240.0f).texture,
            a.texture);
  EXPECT_EQ(cache.diskReads(), 0);
  EXPECT_EQ(cache.rasterisations(), 0);
  EXPECT_TRUE(w.fe->errors.empty()) << w.fe->errors.front();
}

TEST(BackgroundPictures, WarmingUpPutsEverySceneOnDisk) {
  SceneWorld w;
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  cache.setProgressive(true);
  cache.startBackground(1, w.cache.path());
  // No scene is loaded in this test, so the pictures can only come from the scene files in the
  // engine's folder.
  cache.warmUp();
  const DiskPictures disk(w.cache.path());
  std::vector<PlannedPicture> all = w.plan(kFirstScene);
  for (const PlannedPicture& p : w.plan(kSecondScene)) all.push_back(p);
  // Two pictures of the first scene, the hidden one included, and one of the second.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(eventually([&] {
    return std::all_of(all.begin(), all.end(),
                       [&](const PlannedPicture& p) { return fs::exists(w.fileOf(disk, p)); });
  }));
}

// A file the warm-up finds is checked, not only counted: a damaged one is made again, and the
// scene that shows it next reads it back instead of rasterising it once more.
TEST(BackgroundPictures, WarmingUpWritesDamagedFilesAgain) {
  SceneWorld w;
  std::vector<PlannedPicture> all = w.plan(kFirstScene);
  for (const PlannedPicture& p : w.plan(kSecondScene)) all.push_back(p);
  ASSERT_EQ(all.size(), 3u);
  const DiskPictures disk(w.cache.path());
  auto warmUp = [&] {
    PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
    cache.setProgressive(true);
    cache.startBackground(1, w.cache.path());
    cache.warmUp();
    EXPECT_TRUE(eventually([&] {
      return std::all_of(all.begin(), all.end(),
                         [&](const PlannedPicture& p) { return fs::exists(w.fileOf(disk, p)); });
    }));
    EXPECT_TRUE(eventually([&] { return cache.backgroundIdle(); }));
  };
  warmUp();
  const std::vector<std::function<std::string(std::string)>> damages = {
      [](std::string) { return std::string(); },
      [](std::string s) { return s.substr(0, s.size() / 2); },
      [](std::string s) { return flipped(s, 18, 0x40); },
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    const fs::path file = w.fileOf(disk, all[i]);
    writeFile(file, damages[i](readFile(file)));
  }
  warmUp();
  for (const PlannedPicture& p : all) {
    const SpriteInfo* info = w.catalog().find(p.sprite);
    int width = 0, height = 0;
    rasterBox(info->size, p.side, width, height);
    const std::string svg = readFile(fs::path(w.catalog().folder) / info->file);
    EXPECT_TRUE(disk.load(contentHash(svg), width, height)) << p.sprite << " left damaged";
  }
}

// Starting the workers tidies the cache folder: temporary files that killed runs left and the
// folders of other versions go.
TEST(BackgroundPictures, StartingTidiesWhatEarlierRunsLeft) {
  SceneWorld w;
  const DiskPictures disk(w.cache.path());
  const fs::path stale = disk.fileOf(1, 64, 64).string() + ".tmp-k1lled00";
  w.cache.write((disk.folder().filename() / stale.filename()).string(), "half a picture");
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  w.cache.write("pictures-v1-svg2.0.0/0000000000000001-64x64.px", "an older version's");
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  cache.setProgressive(true);
  cache.startBackground(1, w.cache.path());
  EXPECT_TRUE(eventually([&] { return cache.backgroundIdle(); }));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(w.cache.path() / "pictures-v1-svg2.0.0"));
}

TEST(BackgroundPictures, ACacheFolderThatCannotBeWrittenIsOneInfoLineAndTheGameGoesOn) {
  SceneWorld w;
  w.cache.write("blocked", "a file where the cache folder would go");
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  cache.setProgressive(true);
  // The path names the plain file written above, so no picture can be stored. The warm-up, the
  // three sprites and the scene change give the cache many chances to repeat its complaint.
  cache.startBackground(2, w.cache.path() / "blocked");
  cache.warmUp();
  for (const char* sprite : {"fixture_circle", "fixture_square", "bakery_bg"}) {
    const Picture p = fullSize(cache, w.catalog(), sprite, 300.0f);
    EXPECT_TRUE(p.texture && !p.placeholder) << sprite;
  }
  ASSERT_TRUE(w.fe->engine.loadSceneNow("second"));
  // A few more frames let a late or repeated message come out before the lines are counted.
  for (int i = 0; i < 5; ++i) cache.beginFrame(6.0);
  const auto lines = std::count_if(w.fe->infos.begin(), w.fe->infos.end(), [&](const auto& l) {
    return l.find((w.cache.path() / "blocked").string()) != std::string::npos;
  });
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(w.fe->errors.empty()) << w.fe->errors.front();
}

TEST(BackgroundPictures, ABrokenPictureIsReportedOnceAndDrawnAsThePlaceholder) {
  TempFolder assets;
  assets.write("sprites/broken.svg", "<svg this is not xml");
  assets.write("sprites/catalog/test.json",
               R"({"sprites": {"broken": {"file": "broken.svg", "size": [2, 2]}}})");
  assets.write("sounds/catalog.json", R"({"clips": {}})");
  FrontendEngine fe(assets.path(), assets.path());
  TempFolder folder;
  Canvas canvas;
  PictureCache cache(canvas.renderer.get(), fe.engine);
  cache.setProgressive(true);
  cache.startBackground(2, folder.path());
  const auto& catalog = fe.engine.service<SpriteCatalog>();
  // Nothing waits here: the placeholder has to be there from the first request, and the report
  // within three frames. The later frames show that the broken file is not reported again.
  for (int frame = 0; frame < 3; ++frame) {
    cache.beginFrame(6.0);
    EXPECT_TRUE(cache.get(catalog, catalog.find("broken"), 200.0f, 200.0f).placeholder);
  }
  EXPECT_EQ(fe.errorsMentioning("broken.svg"), 1);
}

// How the thread that runs a task is scheduled.
struct Priority {
  int policy = 0;
  int nice = 0;
};
Priority priorityHere() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return {sched_getscheduler(0), nice};
}

// The running scene's work keeps the game's priority; work ahead of need (the warm-up, tidying)
// runs in a lane of its own that runs only on idle processors, so that a busy lane never holds up
// what the scene asks for.
TEST(PictureWorkers, RunTheScenesWorkAtTheGamesPriorityAndTheRestOnlyWhenAProcessorIsIdle) {
  TempFolder folder;
  PictureWorkers workers(1, folder.path());
  const Priority game = priorityHere();
  std::promise<Priority> urgent, later;
  workers.post([&] { urgent.set_value(priorityHere()); }, true);
  workers.post([&] { later.set_value(priorityHere()); }, false);
  const Priority u = urgent.get_future().get(), l = later.get_future().get();
  EXPECT_EQ(u.policy, game.policy);
  EXPECT_EQ(u.nice, game.nice);
  EXPECT_TRUE(l.policy == SCHED_IDLE || l.nice == 19) << l.policy << " " << l.nice;

  // The idle lane's one worker is held up: an urgent picture is made all the same.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  workers.post([released] { released.wait(); }, false);
  const FrontendEngine fe;
  const SpriteInfo* circle = fe.engine.service<SpriteCatalog>().find("fixture_circle");
  PictureWorkers::Request r;
  r.key = "circle";
  r.path = (fs::path(fe.engine.service<SpriteCatalog>().folder) / circle->file).string();
  r.width = r.height = 64;
  workers.want(r, true, true);
  EXPECT_TRUE(eventually([&] { return workers.take("circle").has_value(); }));
  release.set_value();
}

// Waiting for a picture a worker is rasterising that cannot be done by the deadline only delays
// the frame, which shows a preview in the end anyway.
TEST(PictureWorkers, DoNotWaitForARasterisationThatCannotBeDoneInTime) {
  TempFolder folder;
  PictureWorkers workers(1, folder.path());
  const FrontendEngine fe;
  const SpriteInfo* bg = fe.engine.service<SpriteCatalog>().find("bakery_bg");
  PictureWorkers::Request r;
  r.key = "bg";
  r.path = (fs::path(fe.engine.service<SpriteCatalog>().folder) / bg->file).string();
  rasterBox(bg->size, 1792, r.width, r.height);
  workers.want(r, true, true);
  // A minute to wait, at a rate that would take far longer: no wait for it.
  EXPECT_FALSE(workers.waitFor("bg", nowMs() + 60000.0, 1e-3));
  EXPECT_TRUE(workers.waitFor("bg", nowMs() + 60000.0, 1e9));  // at that rate it is worth it
}

// The window's workers begin on the running scene's shown pictures as soon as they start, and
// hand them over as made; the hidden ones are left to the warm-up. In the next run the same come
// back from the disk.
TEST(BackgroundPictures, TheWindowsWorkersGetTheRunningScenesShownPicturesReadyAtOnce) {
  SceneWorld w;
  const ScopedEnv cacheHome("XDG_CACHE_HOME", w.cache.path().c_str());
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  const auto planned = w.plan(kFirstScene);
  ASSERT_EQ(planned.size(), 2u);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
    cache.setProgressive(true);
    cache.startInWindow(PictureCache::windowWorkers(w.fe->engine, true));
    EXPECT_TRUE(eventually([&] { return cache.backgroundIdle(); }));
    cache.beginFrame(6.0);
    EXPECT_EQ(cache.get(w.catalog(), w.catalog().find("fixture_circle"), 240.0f, 240.0f).width,
              planned[0].side);
    EXPECT_EQ(cache.previewsThisFrame(), 0);
    EXPECT_EQ(cache.rasterisations(), 0);
    EXPECT_EQ(cache.diskReads(), run);
    const DiskPictures disk(defaultCacheFolder());
    EXPECT_FALSE(fs::exists(w.fileOf(disk, planned[1])));
    EXPECT_FALSE(cache.warmUpStarted());
  }
  EXPECT_TRUE(w.fe->errors.empty()) << w.fe->errors.front();
}

TEST(PictureCache, OverItsBudgetLetsGoOfThePicturesNotDrawnInTheCurrentScene) {
  SceneWorld w;
  // Without startBackground() there are no workers, so pictures are made within get() and the
  // counts below are exact.
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  cache.setTextureBudget(1);  // less than any picture: only the current scene's stay
  const SpriteInfo* circle = w.catalog().find("fixture_circle");
  const SpriteInfo* square = w.catalog().find("fixture_square");
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  cache.beginFrame(6.0);
  cache.get(w.catalog(), circle, 100.0f, 100.0f);
  const std::size_t one = cache.textureBytes();
  // The 100 pixels asked for are made at the next size step, 128, with 4 bytes a pixel: 65536
  // bytes.
  EXPECT_EQ(one, std::size_t{128 * 128 * 4});
  cache.beginFrame(6.0);  // the same scene: kept
  EXPECT_EQ(cache.textureBytes(), one);

  ASSERT_TRUE(w.fe->engine.loadSceneNow("second"));
  // Pictures are let go at the start of a frame, once the scene has changed. The frame before this
  // one was just as far over the budget and let nothing go.
  cache.beginFrame(6.0);
  EXPECT_EQ(cache.textureBytes(), 0u);  // the circle was not drawn here
  cache.get(w.catalog(), square, 100.0f, 100.0f);
  // Taken after the square's first request, so its own rasterisation is already in the number.
  const int before = cache.rasterisations();
  cache.beginFrame(6.0);
  cache.get(w.catalog(), square, 100.0f, 100.0f);
  EXPECT_EQ(cache.rasterisations(), before);  // drawn in this scene, so still there
  cache.get(w.catalog(), circle, 100.0f, 100.0f);
  EXPECT_EQ(cache.rasterisations(), before + 1);  // made again when it is needed again

  // The counterpart, with its budget left as it is by default: the circle outlives the change of
  // scene although the new scene has not drawn it.
  PictureCache unlimited(w.canvas.renderer.get(), w.fe->engine);
  unlimited.get(w.catalog(), circle, 100.0f, 100.0f);
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  unlimited.beginFrame(6.0);
  EXPECT_EQ(unlimited.textureBytes(), one);
}

// Which textures the window's cache holds as scenes come and go (the budget is large, so only the
// rules about scenes and sizes act).
TEST(PictureCache, HoldsThePicturesOfTheCurrentAndThePreviousSceneInOneSizeEach) {
  SceneWorld w;
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  cache.setTextureBudget(std::size_t{1} << 30);
  const SpriteInfo* circle = w.catalog().find("fixture_circle");
  const SpriteInfo* square = w.catalog().find("fixture_square");
  const auto bytes = [](int side) { return std::size_t(side) * std::size_t(side) * 4; };
  const auto frame = [&](std::initializer_list<std::pair<const SpriteInfo*, float>> draws) {
    cache.beginFrame(6.0);
    for (const auto& [info, pixels] : draws) cache.get(w.catalog(), info, pixels, pixels);
  };

  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  frame({{circle, 100.0f}, {circle, 300.0f}});  // a tween in one scene: both sizes stay
  EXPECT_EQ(cache.textureBytes(), bytes(rasterSize(100.0f)) + bytes(rasterSize(300.0f)));
  frame({{circle, 100.0f}});
  EXPECT_EQ(cache.textureBytes(), bytes(rasterSize(100.0f)) + bytes(rasterSize(300.0f)));

  ASSERT_TRUE(w.fe->engine.loadSceneNow("second"));
  frame({{square, 100.0f}, {circle, 600.0f}});  // a new size on: the old ones go
  const std::size_t second = bytes(rasterSize(100.0f)) + bytes(rasterSize(600.0f));
  EXPECT_EQ(cache.textureBytes(), second);
  frame({{square, 100.0f}});
  EXPECT_EQ(cache.textureBytes(), second);

  // Back to the first scene: the square of the scene just left stays for going back, and the
  // circle is drawn from the size there is.
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  const int made = cache.rasterisations();
  frame({{circle, 400.0f}});
  frame({{circle, 400.0f}});
  EXPECT_EQ(cache.rasterisations(), made);
  EXPECT_EQ(cache.textureBytes(), second);

  // A third scene: the square was last drawn two scenes ago, so it goes once this scene's first
  // frame is drawn; the circle, drawn in the scene before, stays.
  ASSERT_TRUE(w.fe->engine.loadSceneNow("second"));
  frame({});
  EXPECT_EQ(cache.textureBytes(), second);
  frame({});
  EXPECT_EQ(cache.textureBytes(), bytes(rasterSize(600.0f)));
}

TEST(PictureCache, KeepsToItsBudgetAsTheNewScenesPicturesArrive) {
  SceneWorld w;
  PictureCache cache(w.canvas.renderer.get(), w.fe->engine);
  const std::size_t one = std::size_t(rasterSize(100.0f)) * std::size_t(rasterSize(100.0f)) * 4;
  cache.setTextureBudget(one);
  ASSERT_TRUE(w.fe->engine.loadSceneNow("first"));
  cache.beginFrame(6.0);
  cache.get(w.catalog(), w.catalog().find("fixture_circle"), 100.0f, 100.0f);
  ASSERT_TRUE(w.fe->engine.loadSceneNow("second"));
  cache.beginFrame(6.0);
  cache.get(w.catalog(), w.catalog().find("fixture_square"), 100.0f, 100.0f);
  EXPECT_EQ(cache.textureBytes(), one);  // the circle went as the square came, not a frame later
}

}  // namespace
}  // namespace bake::test
