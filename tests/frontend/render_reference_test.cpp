// The fixture scene drawn by the screenshot renderer (software: the same pixels everywhere)
// against the committed reference picture. BAKE_UPDATE_REFERENCE=1 writes a new reference.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/sdl_frontend.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;

// Within these the picture counts as the same (font hinting or rounding of a future library
// version); every fault below moves far more pixels.
constexpr double kMaxMeanDifference = 0.5;
// Out of 1280 x 720 = 921,600 pixels, this is about 0.04 %.
constexpr long kMaxDifferingPixels = 400;

// The picture is null when a step of render failed, and errors is filled only after the last step,
// so callers check the picture first.
struct Rendered {
  SurfacePtr picture;
  std::vector<std::string> errors;
};

// Loads the fixture, lets the confetti fly a few frames, applies `change`, takes a screenshot.
Rendered render(const TempFolder& tmp, const std::function<void(Engine&)>& change = {}) {
  // A new engine for each call, so a change made for one picture cannot reach the next.
  FrontendEngine fe;
  Rendered out;
  if (!fe.engine.loadSceneNow("render")) {
    // The ASSERT macros need a function returning void; here a failure is recorded and the empty
    // result returned.
    ADD_FAILURE() << "the fixture scene does not load";
    return out;
  }
  // The count is part of the reference: another number of frames leaves the confetti elsewhere.
  fe.frames(10);
  // Applied after the last frame, so the scene does not run on between the change and the
  // screenshot. An empty function tests false and is skipped.
  if (change) change(fe.engine);
  std::string error;
  auto shots = ScreenshotRenderer::create(fe.engine, 1280, 720, true, error);
  if (!shots) {
    ADD_FAILURE() << error;
    return out;
  }
  // Lies in the caller's folder, so it is still there after the return for the caller to copy as
  // the new reference.
  const fs::path file = tmp.path() / "render.png";
  if (!shots->save(file.string(), error)) {
    ADD_FAILURE() << error;
    return out;
  }
  out.picture = loadPng(file);
  out.errors = fe.errors;
  return out;
}

bool matchesReference(SDL_Surface* picture, SDL_Surface* reference, std::string& why) {
  const PictureDifference d = compare(picture, reference);
  // Filled on a match too, because the fault test prints it when a picture matches that should
  // not.
  why = "mean difference " + std::to_string(d.meanPerChannel) + ", " +
        std::to_string(d.differingPixels) + " differing pixels";
  return d.sameSize && d.meanPerChannel <= kMaxMeanDifference &&
         d.differingPixels <= kMaxDifferingPixels;
}

TEST(RenderReference, FixtureSceneMatchesTheReferencePicture) {
  TempFolder tmp;
  const Rendered r = render(tmp);
  ASSERT_TRUE(r.picture);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  const fs::path reference = referenceFolder() / "render.png";
  const char* update = std::getenv("BAKE_UPDATE_REFERENCE");
  // An unset variable gives null, which must not reach std::string; any value other than exactly 1
  // compares as usual.
  if (update && std::string(update) == "1") {
    fs::create_directories(reference.parent_path());
    fs::copy_file(tmp.path() / "render.png", reference, fs::copy_options::overwrite_existing);
    // Ends the test as skipped, so a run that only wrote the reference does not count as a passed
    // comparison.
    GTEST_SKIP() << "wrote " << reference;
  }
  SurfacePtr expected = loadPng(reference);
  ASSERT_TRUE(expected) << "no reference picture " << reference
                        << " (run with BAKE_UPDATE_REFERENCE=1 to make it)";
  std::string why;
  EXPECT_TRUE(matchesReference(r.picture.get(), expected.get(), why))
      << why << "; the new picture is " << (tmp.path() / "render.png");
}

// The tolerance is tight enough to see each of these faults.
TEST(RenderReference, ToleranceCatchesLostOrderMissingPicturesAndWrongText) {
  const fs::path reference = referenceFolder() / "render.png";
  SurfacePtr expected = loadPng(reference);
  // A missing reference already fails the test above, so this one only skips.
  if (!expected) GTEST_SKIP() << "no reference picture yet";
  struct Fault {
    const char* name;
    std::function<void(Engine&)> change;
  };
  // The name must be that of a fixture object with a Sprite, since the result is dereferenced
  // directly.
  const auto sprite = [](Engine& e, const char* name) -> Sprite& {
    return *e.scene().findAny(name)->get<Sprite>();
  };
  const std::vector<Fault> faults = {
      {"sorting order lost", [&](Engine& e) { sprite(e, "circle over square").sortingOrder = 0; }},
      {"depth ignored",
       [&](Engine& e) {
         // Only the depth changes; x and y stay, so any difference comes from the drawing order.
         GameObject& o = *e.scene().findAny("near square");
         o.setPosition({o.position().x, o.position().y, 1.0f});
       }},
      {"picture missing", [&](Engine& e) { sprite(e, "far circle").sprite = "no_such_picture"; }},
      {"clip ignored",
       [&](Engine& e) {
         e.scene().findAny("bar fill")->get<ClippedSprite>()->clip = {0.0f, 0.0f, 1.0f, 1.0f};
       }},
      {"wrong text",
       [&](Engine& e) { e.scene().findAny("title")->get<TextMesh>()->text = "Bake Shop 124"; }},
      {"tint lost", [&](Engine& e) { sprite(e, "near square").color = Color::white(); }},
  };
  TempFolder tmp;
  for (const Fault& f : faults) {
    const Rendered r = render(tmp, f.change);
    // Without a picture there is nothing to compare, and a failed render must not pass for a
    // caught fault. The logged errors are left unchecked here.
    ASSERT_TRUE(r.picture) << f.name;
    std::string why;
    EXPECT_FALSE(matchesReference(r.picture.get(), expected.get(), why)) << f.name << ": " << why;
  }
}

}  // namespace
}  // namespace bake::test
