// Text meshes (the game's font, anchors, wrapping) and the screenshot renderer's own errors.
#include <filesystem>

#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/font_finder.hpp"
#include "frontend/sdl/sdl_frontend.hpp"
#include "frontend/sdl/text_cache.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/text_mesh.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;

TEST(GameFont, IsAndikaInBothWeights) {
  for (bool bold : {false, true}) {
    // Regular and bold are looked up separately, and either could be missing on its own, so each
    // must name the family and an existing file.
    const FontChoice f = findGameFont(bold);
    EXPECT_EQ(f.family, "Andika") << f.error;
    EXPECT_TRUE(fs::exists(f.file)) << f.file;
  }
  // fontconfig hands back some font for any name; that is not taken for the family asked for.
  const FontChoice none = findFontFamily("No Such Family Anywhere", false);
  // A failed search leaves the file empty and names the family in the error, so callers can test
  // the file and show the error.
  EXPECT_TRUE(none.file.empty());
  EXPECT_NE(none.error.find("No Such Family Anywhere"), std::string::npos);
}

// The columns of the frame that hold text-coloured pixels, as [first, last] (-1 when none).
std::pair<int, int> inkColumns(const Frame& f) {
  int first = -1, last = -1;
  for (int x = 0; x < f.width(); ++x)
    for (int y = 0; y < f.height(); ++y)
      if (f.at(x, y).g < 100) {  // dark ink on a light background
        // x only grows, so the first hit fixes `first` and each later one moves `last`. One dark
        // pixel settles a column, hence the break. Green alone is enough for black on white, and
        // the limit of 100 leaves out the paler pixels at the edges of letters.
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The same scan with the axes exchanged: the first and last rows with ink, counted downwards, or
// -1 for both when there is none.
std::pair<int, int> inkRows(const Frame& f) {
  int first = -1, last = -1;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x)
      if (f.at(x, y).g < 100) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// The smallest scene that shows text: a camera with a white background and a black label at the
// origin, which appears in the middle of the frame. `text` points into the engine's scene, so it
// is good only as long as this object lives.
struct TextWorld {
  FrontendEngine fe;
  TextMesh* text = nullptr;
  TextWorld() {
    GameObject& cam = fe.engine.scene().create("cam");
    cam.setPosition({0.0f, 0.0f, -10.0f});
    cam.add<Camera>().background = Color::white();
    GameObject& o = fe.engine.scene().create("label");
    text = &o.add<TextMesh>();
    text->text = "Let's bake";
    text->color = {0.0f, 0.0f, 0.0f, 1.0f};
    text->characterSize = 0.5f;
  }
};

TEST(TextDrawing, AnchorsPlaceTheTextAroundItsObject) {
  struct Case {
    TextMesh::Anchor anchor;
    const char* name;
  };
  for (const Case c :
       {Case{TextMesh::Anchor::Left, "left"}, Case{TextMesh::Anchor::Center, "center"},
        Case{TextMesh::Anchor::Right, "right"}}) {
    SCOPED_TRACE(c.name);
    TextWorld w;
    w.text->anchor = c.anchor;
    const auto [first, last] = inkColumns(drawFrame(w.fe.engine));
    // Needed before the checks below: a blank frame gives -1 for both ends, and that would satisfy
    // both conditions of the Right case.
    ASSERT_GE(first, 0) << "no text drawn";
    // Half of drawFrame's default width of 1280, the column where the label's object lies. The 2
    // pixels of slack below allow for soft letter edges.
    const int mid = 640;
    if (c.anchor == TextMesh::Anchor::Left) {
      EXPECT_GE(first, mid - 2);
      EXPECT_GT(last, mid + 100);
    } else if (c.anchor == TextMesh::Anchor::Right) {
      EXPECT_LE(last, mid + 2);
      EXPECT_LT(first, mid - 100);
    } else {
      // More slack than at the sides, because the ink is seldom centred exactly: the first and
      // last letters leave different gaps beside them.
      EXPECT_NEAR((first + last) / 2.0, mid, 8.0);
    }
  }
}

TEST(TextDrawing, LinesAreCharacterSizeHighAndWrapAtMaxWidth) {
  TextWorld w;
  w.text->text = "H";
  const auto [top, bottom] = inkRows(drawFrame(w.fe.engine));
  // Both texts use the same letter, so its own height cancels out in the subtraction and only the
  // distance between the lines remains.
  w.text->text = "H\nH";
  const auto [top2Lines, bottom2Lines] = inkRows(drawFrame(w.fe.engine));
  // A second line adds one line height: 0.5 units, 60 pixels.
  EXPECT_NEAR((bottom2Lines - top2Lines) - (bottom - top), 60, 2);
  EXPECT_GT(bottom - top, 20);  // and a capital is a good part of it

  w.text->text = "Drag the sugar into the bowl, then the milk";
  const auto [top1, bottom1] = inkRows(drawFrame(w.fe.engine));
  const auto [left1, right1] = inkColumns(drawFrame(w.fe.engine));
  w.text->maxWidth = 3.0f;
  const auto [top2, bottom2] = inkRows(drawFrame(w.fe.engine));
  const auto [left2, right2] = inkColumns(drawFrame(w.fe.engine));
  EXPECT_GT(bottom2 - top2, 2 * (bottom1 - top1));  // three lines or more
  // At 60 pixels for 0.5 units a unit is 120 pixels, so a maxWidth of 3 allows 360. The next check
  // shows that the unwrapped line is wider than that, so the limit really had to break it.
  EXPECT_LE(right2 - left2, 3 * 120);
  EXPECT_GT(right1 - left1, 3 * 120);
}

TEST(TextDrawing, SameTextSameSizeIsRenderedOnce) {
  TextWorld w;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_EQ(TTF_Init(), 0);
  {
    // The cache has a block of its own so that it is destroyed before TTF_Quit, and any fonts it
    // holds are closed while SDL_ttf still runs. It also goes before the renderer, which takes its
    // textures with it.
    TextCache cache(renderer.get(), w.fe.engine);
    const TextPicture a = cache.get("Yum", 40.0f, 0.0f, TextAlign::Center, false);
    // A fifth of a pixel more must find the picture already made, as the equal textures show;
    // twice the size must get its own.
    const TextPicture b = cache.get("Yum", 40.2f, 0.0f, TextAlign::Center, false);
    const TextPicture c = cache.get("Yum", 80.0f, 0.0f, TextAlign::Center, false);
    ASSERT_TRUE(a.texture);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, c.texture);
    EXPECT_NEAR(a.linePixels, 40, 1);
    EXPECT_NEAR(c.linePixels, 80, 1);
    // Empty text yields no texture, so whoever draws a TextPicture has to allow for null.
    EXPECT_FALSE(cache.get("", 40.0f, 0.0f, TextAlign::Center, false).texture);
  }
  TTF_Quit();
}

// SDL_ttf is loaded at the first text, not at start: a text cache starts it itself (and stops it
// when it goes), whoever else has or has not.
TEST(TextDrawing, TheCacheStartsTheTextLibraryAtItsFirstText) {
  TextWorld w;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  for (int launch = 0; launch < 2; ++launch) {
    TextCache cache(renderer.get(), w.fe.engine);
    const TextPicture yum = cache.get("Yum", 40.0f, 0.0f, TextAlign::Center, false);
    EXPECT_TRUE(yum.texture) << "launch " << launch;
    EXPECT_EQ(cache.family(false), "Andika");
  }
  EXPECT_EQ(TTF_WasInit(), 0);  // every cache that started it stopped it
}

TEST(Screenshots, BadSizesAndUnwritablePathsAreErrorsNotCrashes) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  std::string error;
  // A width of 0 gives no renderer, and the error names the size as "0x720".
  EXPECT_FALSE(ScreenshotRenderer::create(fe.engine, 0, 720, true, error));
  EXPECT_NE(error.find("0x720"), std::string::npos) << error;

  auto shots = ScreenshotRenderer::create(fe.engine, 320, 180, true, error);
  ASSERT_TRUE(shots) << error;
  const std::string bad = "/no/such/folder/shot.png";
  EXPECT_FALSE(shots->save(bad, error));
  EXPECT_NE(error.find(bad), std::string::npos) << error;
}

// A link at a screenshot's name (to a file outside the folder, or to nothing yet) is replaced by
// the picture; what it points at is never written, and no temporary file stays behind.
TEST(Screenshots, ReplaceALinkAtTheirNameAndNeverWriteThroughIt) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  std::string error;
  auto shots = ScreenshotRenderer::create(fe.engine, 320, 180, true, error);
  ASSERT_TRUE(shots) << error;
  TempFolder outside;
  outside.write("precious.txt", "a parent's file\n");
  for (const char* target : {"precious.txt", "not-yet.txt"}) {
    SCOPED_TRACE(target);
    TempFolder shotsDir;
    const fs::path shot = shotsDir.path() / "a.png";
    fs::create_symlink(outside.path() / target, shot);
    ASSERT_TRUE(shots->save(shot.string(), error)) << error;
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(shot)));
    SurfacePtr png = loadPng(shot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(std::distance(fs::directory_iterator(shotsDir.path()), fs::directory_iterator()), 1);
  }
  EXPECT_EQ(fs::file_size(outside.path() / "precious.txt"), 16u);
  EXPECT_FALSE(fs::exists(outside.path() / "not-yet.txt"));
}

TEST(Screenshots, TakeTheirOwnSizeAndLeaveTheEngineScreenAlone) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  // Chosen to differ from the 640x360 of the screenshots, so a size that was changed and not put
  // back would show in the check after each save.
  fe.engine.setScreenSize({1920.0f, 1080.0f});
  // Made before the renderers, since the default one may need SDL's video driver and must find the
  // test's choice in the environment.
  TestVideo video;
  TempFolder tmp;
  for (bool software : {true, false}) {
    SCOPED_TRACE(software ? "software" : "default renderer");
    std::string error;
    auto shots = ScreenshotRenderer::create(fe.engine, 640, 360, software, error);
    ASSERT_TRUE(shots) << error;
    const fs::path file = tmp.path() / (software ? "soft.png" : "default.png");
    ASSERT_TRUE(shots->save(file.string(), error)) << error;
    SurfacePtr png = loadPng(file);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 360);
    EXPECT_EQ(fe.engine.screenSize(), (Vec2{1920.0f, 1080.0f}));
  }
  // The default renderer (GPU or its software stand-in) draws the same scene.
  SurfacePtr soft = loadPng(tmp.path() / "soft.png");
  SurfacePtr other = loadPng(tmp.path() / "default.png");
  // A wide limit, because another renderer may filter and round differently. The mean alone would
  // read 0 for unequal sizes, but both were checked to be 640x360 in the loop.
  EXPECT_LT(compare(soft.get(), other.get()).meanPerChannel, 4.0);
}

}  // namespace
}  // namespace bake::test
