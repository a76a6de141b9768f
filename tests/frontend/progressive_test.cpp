// Progressive pictures (the window's mode): a picture that does not fit the frame's rasterising
// budget shows a preview at once, then its full size arrives band by band over later frames and
// looks the same as rasterising it whole.
#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/svg_frame.hpp"

namespace bake::test {
namespace {

// Draws one picture over a whole surface of its own size.
SurfacePtr drawn(const Picture& p, int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr r(SDL_CreateSoftwareRenderer(s.get()));
  SDL_SetRenderDrawColor(r.get(), 0, 0, 0, 255);
  SDL_RenderClear(r.get());
  SDL_RenderCopy(r.get(), p.texture, nullptr, nullptr);
  SDL_RenderFlush(r.get());
  return s;
}

TEST(ProgressivePictures, APreviewFirstThenTheFullSizeInBandsMatchingAWholeRasterisation) {
  FrontendEngine fe;
  const auto& catalog = fe.engine.service<SpriteCatalog>();
  const SpriteInfo* bg = catalog.find("bakery_bg");  // large, gradients and strokes
  ASSERT_TRUE(bg);
  const float w = 1500.0f, h = w * bg->size.y / bg->size.x;

  // A software renderer draws into its surface without owning it, so the surface is declared first
  // and outlives it; the caches come later still and are destroyed before their renderer.
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  PictureCache progressive(renderer.get(), fe.engine);
  progressive.setProgressive(true);
  progressive.beginFrame(0.0);  // nothing fits: a preview
  const Picture preview = progressive.get(catalog, bg, w, h);
  ASSERT_TRUE(preview.texture);
  EXPECT_LT(preview.width, w / 2);
  EXPECT_EQ(progressive.pendingUpgrades(), 1u);

  int frames = 0;
  // Nothing calls get in this loop: beginFrame alone has to move the upgrade on, with a budget of
  // 1.0 each time. The cap of 500 frames turns an upgrade that never ends into a failed check
  // below instead of a hanging test.
  while (progressive.pendingUpgrades() > 0 && frames < 500) {
    progressive.beginFrame(1.0);
    ++frames;
  }
  EXPECT_EQ(progressive.pendingUpgrades(), 0u);
  EXPECT_GT(frames, 2);  // spread over frames, not done in one
  const Picture full = progressive.get(catalog, bg, w, h);

  // Left without setProgressive and beginFrame, so the first get of this cache has to return the
  // full size directly.
  PictureCache whole(renderer.get(), fe.engine);
  const Picture reference = whole.get(catalog, bg, w, h);
  ASSERT_TRUE(reference.texture);
  EXPECT_NEAR(full.width, reference.width, 1);
  EXPECT_NEAR(full.height, reference.height, 1);
  SurfacePtr a = drawn(full, reference.width, reference.height);
  SurfacePtr b = drawn(reference, reference.width, reference.height);
  const PictureDifference d = compare(a.get(), b.get(), 24);
  EXPECT_LT(d.meanPerChannel, 0.5);
  EXPECT_LT(d.differingPixels, reference.width);  // no seams between the bands
  EXPECT_TRUE(fe.errors.empty()) << fe.errors.front();
}

TEST(ProgressivePictures, SmallPicturesWithinTheBudgetAreDrawnFullAtOnce) {
  FrontendEngine fe;
  const auto& catalog = fe.engine.service<SpriteCatalog>();
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  PictureCache cache(renderer.get(), fe.engine);
  cache.setProgressive(true);
  cache.beginFrame(1000.0);
  const Picture p = cache.get(catalog, catalog.find("fixture_circle"), 100.0f, 100.0f);
  // The request was for 100 pixels, but the cache steps up to a larger size of its own, so the
  // check is against 128.
  EXPECT_EQ(p.width, 128);
  EXPECT_EQ(cache.pendingUpgrades(), 0u);
}

TEST(SvgFrame, ReadsAndReplacesTheRootsDrawingArea) {
  struct Case {
    const char* svg;
    bool found;
    SvgFrame frame;
  };
  // The viewBox decides even where a width stands beside it: the second case gives {10, 20, 30,
  // 40}, not 300. Without one, width and height make a frame from 0, 0, with a px unit accepted
  // and a percentage not. The svgx case checks that a longer tag name is not taken for the root.
  const std::vector<Case> cases = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1400 800">)",
       true,
       {0, 0, 1400, 800}},
      {R"(<?xml version="1.0"?><svg viewBox='10,20,30,40' width="300">)", true, {10, 20, 30, 40}},
      {R"(<svg width="120px" height="60">)", true, {0, 0, 120, 60}},
      {R"(<svg width="50%" height="60">)", false, {}},
      {R"(<svgx viewBox="0 0 1 1">)", false, {}},
      {R"(no picture here)", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    const auto f = svgFrame(c.svg);
    ASSERT_EQ(f.has_value(), c.found);
    if (!f) continue;
    EXPECT_DOUBLE_EQ(f->x, c.frame.x);
    EXPECT_DOUBLE_EQ(f->y, c.frame.y);
    EXPECT_DOUBLE_EQ(f->w, c.frame.w);
    EXPECT_DOUBLE_EQ(f->h, c.frame.h);
  }
  // The band is the middle half of a 100 x 50 drawing, from y 12.5 to 37.5.
  const auto band =
      withSvgFrame(R"(<svg width="100" viewBox="0 0 100 50" height="50" fill="red"><rect/></svg>)",
                   {0, 12.5, 100, 25});
  ASSERT_TRUE(band);
  const auto reread = svgFrame(*band);
  ASSERT_TRUE(reread);
  EXPECT_DOUBLE_EQ(reread->y, 12.5);
  EXPECT_DOUBLE_EQ(reread->h, 25.0);
  // The old size has to go, or it would still state 100 x 50 for a 100 x 25 band. The search
  // covers the whole text, so the sample's body must not contain either word, as stroke-width
  // would.
  EXPECT_EQ(band->find("width"), std::string::npos);
  EXPECT_EQ(band->find("height"), std::string::npos);
  // Passes only if fill stays the last attribute, so a new viewBox has to go before it.
  EXPECT_NE(band->find(R"(fill="red"><rect/></svg>)"), std::string::npos);
}

}  // namespace
}  // namespace bake::test
