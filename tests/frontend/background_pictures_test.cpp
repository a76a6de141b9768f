// Pictures made off the render thread and kept on disk between runs (the window's mode): the
// disk cache's files, the forecast of a scene's pictures from its file, and the picture cache
// with its workers. What these show must be the very pixels of a picture rasterised at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "frontend/frontend_support.hpp"
#include "platform/frontend/sdl/picture_cache.hpp"
#include "platform/frontend/sdl/picture_cache_disk.hpp"
#include "platform/frontend/sdl/picture_cache_plan.hpp"

namespace bake {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlannedPicture, outside the tests' anonymous one. A row with side 256 that is not active prints
// as "wide@256 (hidden)" when the lists of planned pictures differ.
void PrintTo(const PlannedPicture& p, std::ostream* os) {
  *os << p.sprite << "@" << p.side << (p.active ? "" : " (hidden)");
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

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
  // Rows are compared one at a time because pitch may be longer than the pixels, and the bytes
  // between rows mean nothing. The factor 4 holds for 32-bit formats only.
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch,
                    static_cast<std::size_t>(a.w) * 4) != 0)
      return false;
  return true;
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

// Binary mode keeps the bytes as they are on disk, which matters where they are hashed or damaged
// at a given offset. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the bytes have left the
  // stream before the caller's next line reads the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes with one of them changed.
std::string flipped(std::string bytes, std::size_t at) {
  // Flipping the lowest bit always gives a different byte, whatever was there. An offset past the
  // end leaves the bytes as they were.
  if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  return bytes;
}

SurfacePtr circle(int side) {
  const std::string svg = readFile(fs::path(BAKE_ASSET_DIR) / "sprites" / "fixture_circle.svg");
  std::string error;
  SurfacePtr s = rasteriseSvg(svg, side, side, error);
  // EXPECT and not ASSERT: a fatal check returns void and cannot stand in a function with a
  // result. A failed rasterisation therefore comes back as a null pointer for the caller to check.
  EXPECT_TRUE(s) << error;
  return s;
}

TEST(DiskPictures, GiveBackTheSavedPixelsAndIgnoreADamagedFileUntilItIsWrittenAgain) {
  TempFolder cache;
  DiskPictures disk(cache.path());
  const SurfacePtr picture = circle(96);
  ASSERT_TRUE(picture);
  const std::uint64_t hash = 0x1234abcdULL;
  EXPECT_FALSE(disk.load(hash, 96, 96));  // nothing there yet
  disk.save(hash, 96, 96, *picture);
  const fs::path file = disk.fileOf(hash, 96, 96);
  ASSERT_TRUE(fs::is_regular_file(file));
  // Uncoded, the pixels alone would take 96 * 96 * 4 = 36864 bytes. The circle's long stretches of
  // one colour have to bring the file below that, header included.
  EXPECT_LT(fs::file_size(file), static_cast<std::uintmax_t>(96 * 96 * 4));  // coded runs
  SurfacePtr back = disk.load(hash, 96, 96);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*back, *picture));
  EXPECT_FALSE(disk.load(hash, 96, 95));      // another size is another picture
  EXPECT_FALSE(disk.load(hash + 1, 96, 96));  // so is another text
  // Whatever else save() may create on its way has to be gone when it returns; only finished
  // pictures may stay in the folder.
  for (const auto& entry : fs::directory_iterator(disk.folder()))
    EXPECT_EQ(entry.path().extension(), ".px") << "left behind: " << entry.path();

  // Each damage below starts from these whole bytes, so the rows do not build on one another.
  const std::string good = readFile(file);
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  // The offsets follow the file's layout: 48 bytes of header, then the runs. The changed pixel is
  // the telling row: its run lengths still add up to 96 * 96, so counting pixels cannot give it
  // away and the contents themselves have to be checked.
  const std::vector<Damage> damages = {
      {"empty", [](std::string) { return std::string(); }},
      {"header only", [](std::string s) { return s.substr(0, 48); }},
      {"cut in half", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"one byte short", [](std::string s) { return s.substr(0, s.size() - 1); }},
      {"one byte more", [](std::string s) { return s + "x"; }},
      {"a pixel changed", [](std::string s) { return flipped(s, s.size() - 2); }},
      {"a run length changed", [](std::string s) { return flipped(s, 48); }},
      {"the size in the header changed", [](std::string s) { return flipped(s, 8); }},
      {"not a picture file", [](std::string) { return std::string("hello, this is text"); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    writeFile(file, d.apply(good));
    EXPECT_FALSE(disk.load(hash, 96, 96));
    // The damaged file has the right name, so save() must replace a file that already exists. If
    // it skipped names it finds on disk, the load that follows would fail.
    disk.save(hash, 96, 96, *picture);  // written again whole
    SurfacePtr again = disk.load(hash, 96, 96);
    ASSERT_TRUE(again);
    EXPECT_TRUE(samePixels(*again, *picture));
  }
  // A damaged file is no reason to give up on the folder: the cache stays writable and has nothing
  // to report.
  EXPECT_TRUE(disk.writable());
  EXPECT_EQ(disk.takeProblem(), "");
}

TEST(DiskPictures, AFolderThatCannotBeMadeIsOneProblemAndNothingElse) {
  TempFolder home;
  // A plain file under the folder's name makes creating the folder fail whatever rights the user
  // running the tests has, which taking away write permission would not ensure.
  home.write("cache", "a file where the cache folder would go");
  DiskPictures disk(home.path() / "cache");
  const SurfacePtr picture = circle(64);
  // Two different pictures are saved so that there are two failures to report; takeProblem() still
  // has to yield a single message.
  disk.save(1, 64, 64, *picture);
  disk.save(2, 64, 64, *picture);
  EXPECT_FALSE(disk.writable());
  EXPECT_FALSE(disk.load(1, 64, 64));
  const std::string problem = disk.takeProblem();
  // The message has to name the folder and say what follows from the failure, as it is all the
  // player gets to see of it.
  EXPECT_NE(problem.find((home.path() / "cache").string()), std::string::npos) << problem;
  EXPECT_NE(problem.find("rasterised again"), std::string::npos) << problem;
  EXPECT_EQ(disk.takeProblem(), "");  // said once
}

TEST(DiskPictures, RunsDecodeToExactlyTheirPixelsOrNotAtAll) {
  const SurfacePtr picture = circle(48);
  // The runs are pairs of words, a length and then a pixel value, read row after row: {4,
  // 0x11223344} fills a 2x2 picture.
  const std::vector<std::uint32_t> runs = encodeRuns(*picture);
  ASSERT_FALSE(runs.empty());
  SurfacePtr back = decodeRuns(runs.data(), runs.size(), 48, 48, picture->format->format);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*back, *picture));

  struct Case {
    const char* what;
    std::vector<std::uint32_t> runs;
    int w, h;
  };
  // A 2x2 picture needs lengths that add up to exactly 4. The run of none does reach 4 (0 + 4) and
  // is still refused, as is the length without a pixel value. For "no size" the sum 0 matches 0 *
  // 0, so the size itself has to be rejected.
  const std::vector<Case> bad = {
      {"too few pixels", {3, 0xff0000ffu}, 2, 2},
      {"too many pixels", {5, 0xff0000ffu}, 2, 2},
      {"a run of none", {0, 1u, 4, 1u}, 2, 2},
      {"half a run", {4}, 2, 2},
      {"no size", {}, 0, 0},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decodeRuns(c.runs.data(), c.runs.size(), c.w, c.h, SDL_PIXELFORMAT_RGBA32));
  }
  const std::vector<std::uint32_t> four = {4, 0x11223344u};
  SurfacePtr flat = decodeRuns(four.data(), four.size(), 2, 2, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(flat);
  // Index 3 is the last of the four pixels, so the single run was carried on across the end of the
  // first row.
  EXPECT_EQ(static_cast<const std::uint32_t*>(flat->pixels)[3], 0x11223344u);
}

TEST(ScenePictures, AreTheSpritesOfTheFileAtTheSizeTheirObjectsHave) {
  SpriteCatalog catalog;
  catalog.add({"square", "square.svg", {1.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"wide", "wide.svg", {2.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"frame1", "f1.svg", {1.0f, 1.0f}, {0.5f, 0.5f}});
  catalog.add({"frame2", "f2.svg", {1.0f, 1.0f}, {0.5f, 0.5f}});
  // Each object brings one case: scales multiplied down the tree, objects hidden by themselves or
  // by a parent, a negative scale, animator frames, and entries of the wrong type. A bad entry is
  // skipped without losing the good one after it: "odd" still yields its last "square".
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
  const std::vector<PlannedPicture> want = {
      {"square", rasterSize(240.0f), true}, {"wide", rasterSize(720.0f), true},
      {"square", rasterSize(120.0f), true}, {"frame1", rasterSize(120.0f), true},
      {"frame2", rasterSize(120.0f), true}, {"wide", rasterSize(240.0f), false},
  };
  // The order is compared too. "child" is 2 units wide at 2 * 1.5 = 3 times its size: 6 units, 720
  // pixels. The 120-pixel square stands before the frames, where "inside" was met first, though it
  // only became active with the later "odd".
  EXPECT_EQ(scenePictures(scene, catalog, {1280.0f, 720.0f}), want);

  // A 4:3 screen sees more of the world above and below: 720 pixels for 8 units.
  const auto narrow = scenePictures(scene, catalog, {960.0f, 720.0f});
  ASSERT_FALSE(narrow.empty());
  // The scene is planned for 16:9, so a width of 960 pixels shows 10.67 units: 90 pixels a unit.
  // "big" is 2 units a side, hence 180.
  EXPECT_EQ(narrow[0].side, rasterSize(180.0f));

  // All four parse as JSON but hold no list of objects. The forecast has to come back empty and
  // must not throw.
  for (const char* text : {R"([])", R"({"objects": 3})", R"({})", R"("scene")"})
    EXPECT_TRUE(scenePictures(nlohmann::json::parse(text), catalog, {1280, 720}).empty()) << text;
  EXPECT_TRUE(scenePictures(scene, catalog, {0.0f, 0.0f}).empty());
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
  const std::vector<Case> cases = {
      {"bakery_bg", 1500.0f}, {"fixture_circle", 100.0f}, {"fixture_square", 300.0f}};
  std::vector<SurfacePtr> references;
  {
    // This cache is neither progressive nor given workers, and its scope ends before the runs
    // begin, so nothing it held in memory can serve them.
    PictureCache whole(canvas.renderer.get(), fe.engine);
    for (const Case& c : cases)
      references.push_back(drawn(fullSize(whole, catalog, c.sprite, c.pixels)));
  }
  // Both runs use the same folder but each makes its own PictureCache. The second starts with
  // nothing in memory, so the folder is the only thing that carries over.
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
      // One read for each picture, three in all. This also needs the first run's files to be
      // complete by the time its cache has been destroyed.
      EXPECT_EQ(cache.diskReads(), static_cast<int>(cases.size()));
    }
  }
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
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

}  // namespace
}  // namespace bake::test
