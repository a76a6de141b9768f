// The scenes as a child sees them, drawn by the software renderer (the same pixels on every
// machine) and compared with committed reference pictures: the main menu after its intro, its
// grown-ups' question and corner, the level selection of a fresh installation, and the stations of
// the three levels at their start. BAKE_UPDATE_REFERENCE=1 writes new references.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/sdl_frontend.hpp"
#include "scenes/gate_checks.hpp"
#include "support/test_player.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;

constexpr double kMaxMeanDifference = 0.5;
constexpr long kMaxDifferingPixels = 400;

void expectLooksLikeReference(TestPlayer& p, const std::string& name) {
  TempFolder tmp;
  std::string error;
  auto shots = ScreenshotRenderer::create(p.engine(), 1280, 720, true, error);
  ASSERT_TRUE(shots) << error;
  const fs::path file = tmp.path() / (name + ".png");
  ASSERT_TRUE(shots->save(file.string(), error)) << error;
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
  const fs::path reference = referenceFolder() / (name + ".png");
  const char* update = std::getenv("BAKE_UPDATE_REFERENCE");
  if (update && std::string(update) == "1") {
    fs::copy_file(file, reference, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << reference;
  }
  SurfacePtr picture = loadPng(file);
  SurfacePtr expected = loadPng(reference);
  ASSERT_TRUE(picture);
  ASSERT_TRUE(expected) << "no reference picture " << reference
                        << " (run with BAKE_UPDATE_REFERENCE=1 to make it)";
  const PictureDifference d = compare(picture.get(), expected.get());
  EXPECT_TRUE(d.sameSize && d.meanPerChannel <= kMaxMeanDifference &&
              d.differingPixels <= kMaxDifferingPixels)
      << name << ": mean difference " << d.meanPerChannel << ", " << d.differingPixels
      << " differing pixels";
}

TEST(SceneReference, MainMenuAfterItsIntro) {
  TestPlayer p;
  ASSERT_TRUE(p.load("mainmenu"));
  p.wait(6.0);
  expectLooksLikeReference(p, "mainmenu");
}

// The grown-ups' question over the menu, and the grown-ups' corner behind it.
TEST(SceneReference, MainMenuGrownUpsQuestionAndCorner) {
  TestPlayer p;
  ASSERT_TRUE(p.load("mainmenu"));
  p.wait(6.0);
  ASSERT_TRUE(p.tap("rate"));
  p.wait(0.5);
  expectLooksLikeReference(p, "mainmenu_gate");
  ASSERT_TRUE(p.tap("gate_close"));
  p.wait(0.5);
  ASSERT_TRUE(p.tap("privacybtn"));
  p.wait(0.5);
  ASSERT_TRUE(answerGate(p));
  p.wait(0.5);
  expectLooksLikeReference(p, "mainmenu_corner");
}

TEST(SceneReference, LevelSelectionOfAFreshInstallation) {
  TestPlayer p;
  ASSERT_TRUE(p.load("selection"));
  p.wait(0.5);
  expectLooksLikeReference(p, "selection");
}

// The stations of the three levels as a child first sees each one (the cutting board and the
// oven once their loading panel has gone, the counter once the first customer has ordered).
TEST(SceneReference, StationsAtTheirStart) {
  struct Case {
    const char* scene;
    double seconds;
  };
  const Case cases[] = {{"donutmixing", 0.5}, {"fridgescene", 0.5},     {"donutcutting", 3.6},
                        {"donutbaking", 0.5}, {"donutdecoration", 0.5}, {"cupmixing", 0.5},
                        {"mouldingcup", 1.5}, {"cupbaking", 3.6},       {"cupdecoration", 0.5},
                        {"cashcounter", 6.0}, {"finalscene", 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TestPlayer p;
    ASSERT_TRUE(p.load(c.scene));
    p.wait(c.seconds);
    expectLooksLikeReference(p, c.scene);
  }
}

// A station's home button while it is held: the ring half full, its segments lit clockwise from
// the top down the right-hand side.
TEST(SceneReference, HomeButtonHeldHalfWay) {
  TestPlayer p;
  ASSERT_TRUE(p.load("donutmixing"));
  p.wait(0.5);
  ASSERT_TRUE(p.press("home"));
  p.wait(0.5);
  expectLooksLikeReference(p, "home_held_half");
}

}  // namespace
}  // namespace bake::test
