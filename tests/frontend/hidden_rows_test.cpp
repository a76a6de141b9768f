// The window's ways of drawing less: it leaves out the rows of a copy that opaque pictures drawn
// after it hide (and copies a picture's opaque rows without blending), and keeps only the part of
// a picture larger than the screen that the screen shows. Drawn both ways by the window's
// renderer (OpenGL on SDL's offscreen driver), the game's scenes must look the same.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/scene_drawer.hpp"
#include "support/test_player.hpp"

namespace bake::test {
namespace {

struct WindowRenderer {
  WindowRenderer() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("hidden rows", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  }
  ~WindowRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<Uint32> frame(SceneDrawer& drawer) const {
    std::vector<Uint32> pixels(1280 * 720);
    drawer.draw();
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1280 * 4);
    SDL_RenderPresent(renderer);
    return pixels;
  }
  TestVideo video;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

struct Case {
  const char* scene;
  double seconds;
};
// The cutting board under its loading panel and after it, the menu, the counter with a
// customer, the party.
const Case kCases[] = {{"donutcutting", 0.2},
                       {"donutcutting", 3.6},
                       {"mainmenu", 6.0},
                       {"cashcounter", 6.0},
                       {"finalscene", 0.5}};

// Plays each case's scene for its time, then hands its engine to `check`.
template <class Check>
void forEachCase(Check check) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scene);
    TestPlayer p;
    ASSERT_TRUE(p.load(c.scene));
    p.wait(c.seconds);
    check(p.engine());
  }
}

TEST(HiddenRows, LeavingThemOutChangesNoPixelOfTheGamesScenes) {
  WindowRenderer w;
  ASSERT_TRUE(w.renderer) << SDL_GetError();
  if (isSoftwareRenderer(w.renderer)) GTEST_SKIP() << "a software renderer draws copies whole";
  int hidden = 0;
  forEachCase([&](Engine& engine) {
    SceneDrawer drawer(w.renderer, engine);
    drawer.setLeaveOutHidden(true);
    ASSERT_TRUE(drawer.leavesOutHidden());
    const std::vector<Uint32> leftOut = w.frame(drawer);
    hidden += drawer.hiddenCopies();
    drawer.setLeaveOutHidden(false);
    const std::vector<Uint32> whole = w.frame(drawer);
    long differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] != leftOut[i];
    EXPECT_EQ(differing, 0);
  });
  EXPECT_GT(hidden, 0);  // some rows were left out
}

// A picture larger than the screen keeps the part the screen shows: less memory, and the screen
// the same but for filtering rounding at the cut (at most one step of one channel).
TEST(VisibleParts, KeepLessOfLargePicturesAndLookTheSame) {
  WindowRenderer w;
  ASSERT_TRUE(w.renderer) << SDL_GetError();
  if (isSoftwareRenderer(w.renderer)) GTEST_SKIP() << "a software renderer draws copies whole";
  forEachCase([&](Engine& engine) {
    SceneDrawer whole(w.renderer, engine);
    const std::vector<Uint32> wholeFrame = w.frame(whole);
    SceneDrawer parts(w.renderer, engine);
    parts.pictures().setKeepVisibleParts(true);
    ASSERT_TRUE(parts.pictures().keepsVisibleParts());
    const std::vector<Uint32> partsFrame = w.frame(parts);
    EXPECT_LT(parts.pictures().textureBytes(), whole.pictures().textureBytes());
    int worst = 0;
    for (std::size_t i = 0; i < wholeFrame.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((wholeFrame[i] >> shift) & 255) -
                                         static_cast<int>((partsFrame[i] >> shift) & 255)));
    EXPECT_LE(worst, 1);
  });
}

// A scene whose background is larger than the screen, its part known from the file.
constexpr const char* kBigScene = R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "halfHeight": 3}]},
  {"name": "bg", "position": [0.3, -0.2, 5],
   "components": [{"type": "Sprite", "sprite": "bakery_bg"}]},
  {"name": "ball", "components": [{"type": "Sprite", "sprite": "fixture_circle"}]}
]})";

// The window's workers make only the part of a large picture the screen will show, from the
// scene's file: rasterised (the disk still gets the whole picture) and then read back from the
// disk. The screen and the memory held are those of keeping the part of a picture rasterised at
// once. A scene that moves the picture before its first frame needs another part than the file
// says: the whole picture is asked for then, and the part it needs kept of it.
TEST(VisibleParts, ComeFromTheWorkersAsPartsAndLookTheSame) {
  WindowRenderer w;
  ASSERT_TRUE(w.renderer) << SDL_GetError();
  if (isSoftwareRenderer(w.renderer)) GTEST_SKIP() << "a software renderer keeps pictures whole";
  TempFolder scenes;
  scenes.write("big.json", kBigScene);
  FrontendEngine fe(BAKE_ASSET_DIR, scenes.path());
  fe.engine.setScreenSize({1280.0f, 720.0f});
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved before its first frame" : "where the file puts it");
    const TempFolder cache;
    const auto load = [&] {
      ASSERT_TRUE(fe.engine.loadSceneNow("big"));
      if (moved) fe.engine.scene().find("bg")->setLocalPosition({-0.6f, 0.45f, 5.0f});
    };
    load();
    SceneDrawer atOnce(w.renderer, fe.engine);
    atOnce.pictures().setKeepVisibleParts(true);
    const std::vector<Uint32> want = w.frame(atOnce);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "rasterised on the workers" : "read back from the disk");
      SceneDrawer drawer(w.renderer, fe.engine);
      PictureCache& pictures = drawer.pictures();
      pictures.setProgressive(true);
      pictures.setKeepVisibleParts(true);
      pictures.startBackground(2, cache.path());
      load();
      // The workers are done with the forecast before the first frame asks for anything.
      for (int i = 0; i < 2000 && !pictures.backgroundIdle(); ++i) SDL_Delay(5);
      std::vector<Uint32> got;
      for (int frame = 0; frame < 400; ++frame) {
        got = w.frame(drawer);
        if (pictures.previewsThisFrame() == 0) break;
        SDL_Delay(5);
      }
      EXPECT_EQ(pictures.previewsThisFrame(), 0);
      EXPECT_EQ(pictures.textureBytes(), atOnce.pictures().textureBytes());
      EXPECT_TRUE(got == want);
      // Moved, the part made for the file's place is not used and the whole is read back.
      EXPECT_EQ(pictures.diskReads(), (run == 1 ? 2 : 0) + (moved ? 1 : 0));
    }
    ASSERT_TRUE(fe.errors.empty()) << fe.errors.front();
  }
}

// Which part of a picture the window keeps for what the screen shows of it (shares of the
// picture): a background larger than the screen is cut on both axes, a wide table only across,
// while a picture sliding in past one edge, or showing nearly whole, is kept whole.
TEST(VisibleParts, ArePartsOnlyOfPicturesTheScreenCutsAtBothEnds) {
  struct Case {
    const char* what;
    Rect visible;
    SDL_Rect kept;
  };
  const Case cases[] = {
      {"background larger than the screen", {0.1f, 0.125f, 0.8f, 0.75f}, {100, 126, 824, 772}},
      {"table wider than the screen", {0.25f, 0.0f, 0.5f, 1.0f}, {254, 0, 516, 1024}},
      {"title sliding down from above", {0.0f, 0.9f, 1.0f, 0.1f}, {0, 0, 1024, 1024}},
      {"sprite leaving past the left edge", {0.6f, 0.0f, 0.4f, 1.0f}, {0, 0, 1024, 1024}},
      {"shown nearly whole", {0.02f, 0.02f, 0.96f, 0.96f}, {0, 0, 1024, 1024}},
  };
  for (const Case& c : cases) {
    const SDL_Rect kept = PictureCache::visiblePartOf(1024, 1024, c.visible);
    EXPECT_EQ(kept.x, c.kept.x) << c.what;
    EXPECT_EQ(kept.y, c.kept.y) << c.what;
    EXPECT_EQ(kept.w, c.kept.w) << c.what;
    EXPECT_EQ(kept.h, c.kept.h) << c.what;
  }
}

}  // namespace
}  // namespace bake::test
