// Sprites drawn by the scene drawer, probed pixel by pixel: placement, pivot, rotation direction,
// mirroring, clipping, material offsets, tint, hidden objects and placeholders.
#include <functional>

#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/scene_drawer.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"

namespace bake::test {
namespace {

// Four coloured quarters, so every turn and mirror shows. SVG's y runs down: the top row first.
constexpr const char* kQuads = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <rect x="0" y="0" width="50" height="50" fill="#0000ff"/>
  <rect x="50" y="0" width="50" height="50" fill="#ffff00"/>
  <rect x="0" y="50" width="50" height="50" fill="#ff0000"/>
  <rect x="50" y="50" width="50" height="50" fill="#00ff00"/>
</svg>)";

// Every entry is 2 by 2 units, which is 240 by 240 pixels at the scale used by probe(). Both quads
// entries share one file and differ only in pivot: without one the picture is centred on its
// object, while [0, 0] puts its bottom left corner there, so it covers 0 to 2 on both axes. The
// file missing.svg is listed here but never written by World.
constexpr const char* kCatalog = R"({"sprites": {
  "quads": {"file": "quads.svg", "size": [2, 2]},
  "quads_corner": {"file": "quads.svg", "size": [2, 2], "pivot": [0, 0]},
  "missing": {"file": "missing.svg", "size": [2, 2]},
  "broken": {"file": "broken.svg", "size": [2, 2]},
  "blank": {"file": "blank.svg", "size": [2, 2]},
  "unsized": {"file": "unsized.svg", "size": [2, 2]}
}})";

const Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
// kBackground is the camera colour set in World in bytes: 0.2, 0.4 and 0.6 times 255 give 51, 102
// and 153. Change both together, or every probe that expects an empty spot fails.
const Rgba kBlack{0, 0, 0}, kBackground{51, 102, 153};

// An engine with the test pictures and a camera; one per case, so cases do not share caches.
class World {
 public:
  World() {
    assets.write("sprites/quads.svg", kQuads);
    assets.write("sprites/broken.svg", "<svg this is not xml");
    assets.write("sprites/blank.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"></svg>)");
    assets.write("sprites/unsized.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)");
    assets.write("sprites/catalog/test.json", kCatalog);
    assets.write("sounds/catalog.json", R"({"clips": {}})");
    // The pictures and catalogues have to be on disk by now, because the catalogue is read while
    // the engine is being built and its report on the missing picture is already in errors below.
    fe = std::make_unique<FrontendEngine>(assets.path(), assets.path());
    GameObject& cam = fe->engine.scene().create("cam");
    cam.setTag("MainCamera");
    // Sprites sit around z = 0, so with the camera at -10 a smaller z is nearer to it; the depth
    // cases rely on this.
    cam.setPosition({0.0f, 0.0f, -10.0f});
    cam.add<Camera>().background = {0.2f, 0.4f, 0.6f, 1.0f};
    fe->errors.clear();  // the catalogue's report of "missing.svg", which is meant
  }

  // Each call makes a new object named s1, s2 and so on, later ones coming later in the scene. The
  // returned reference belongs to the engine's scene, so it must not be used after this World is
  // gone.
  Sprite& sprite(const std::string& picture, Vec3 at = {}) {
    GameObject& o = fe->engine.scene().create("s" + std::to_string(++made));
    o.setPosition(at);
    Sprite& s = o.add<Sprite>();
    s.sprite = picture;
    return s;
  }

  // At 1280x720 the design frame is 6 units high: 120 pixels a unit, the origin in the middle.
  static Rgba probe(const Frame& f, Vec2 world) {
    // World y runs up and pixel y runs down, hence the minus. For example (-0.5, -0.5) becomes
    // pixel (580, 420). The frame covers about 5.33 units either side of the origin and 3 above
    // and below, so probes have to stay within that.
    return f.at(static_cast<int>(640.0f + world.x * 120.0f),
                static_cast<int>(360.0f - world.y * 120.0f));
  }

  // Declared before the engine so that it is destroyed after it: the folder outlives everything
  // that may read from it.
  TempFolder assets;
  std::unique_ptr<FrontendEngine> fe;
  int made = 0;
};

Rgba probe(const Frame& f, Vec2 world) {
  return World::probe(f, world);
}

struct Probe {
  Vec2 world;
  Rgba color;
};

// setup changes the sprite after it is created and before the single frame is drawn. The picture
// comes last with a default, so only a case that needs another one has to name it.
struct PoseCase {
  const char* name;
  std::function<void(Sprite&)> setup;
  std::vector<Probe> probes;
  const char* picture = "quads";
};

TEST(Drawing, PicturesLandWhereTheirTransformPutsThem) {
  // The centres of the four quarters of an unmoved 2 by 2 sprite. Each lies 60 pixels from the
  // nearest edge of its quarter, so smoothing along the edges cannot affect the colour read.
  const Vec2 bl{-0.5f, -0.5f}, br{0.5f, -0.5f}, tl{-0.5f, 0.5f}, tr{0.5f, 0.5f};
  const std::vector<PoseCase> cases = {
      {"upright", [](Sprite&) {}, {{bl, kRed}, {br, kGreen}, {tl, kBlue}, {tr, kYellow}}},
      {"moved",
       [](Sprite& s) {
         // The probes are the new centre plus or minus half a unit: (2.5, -2.0) falls in the
         // bottom left quarter and (3.5, -1.0) in the top right. The old place must show
         // background again.
         s.gameObject().setPosition({3.0f, -1.5f, 0.0f});
       },
       {{{2.5f, -2.0f}, kRed}, {{3.5f, -1.0f}, kYellow}, {tl, kBackground}}},
      {"pivot in the corner",
       [](Sprite&) {},
       {{{0.5f, 0.5f}, kRed}, {{1.5f, 1.5f}, kYellow}, {bl, kBackground}},
       "quads_corner"},
      // Counter-clockwise: the right-hand quarters turn to the top.
      {"turned 90",
       [](Sprite& s) { s.gameObject().setRotation(90.0f); },
       {{bl, kBlue}, {br, kRed}, {tl, kYellow}, {tr, kGreen}}},
      {"turned -90",
       [](Sprite& s) { s.gameObject().setRotation(-90.0f); },
       {{bl, kGreen}, {br, kYellow}, {tl, kRed}, {tr, kBlue}}},
      {"flipX",
       [](Sprite& s) { s.flipX = true; },
       {{bl, kGreen}, {br, kRed}, {tl, kYellow}, {tr, kBlue}}},
      {"mirrored by scale",
       [](Sprite& s) {
         s.gameObject().setLocalScale({1.0f, -1.0f, 1.0f});
       },
       {{bl, kBlue}, {br, kYellow}, {tl, kRed}, {tr, kGreen}}},
      {"scaled by the parent",
       [](Sprite& s) {
         GameObject& parent = s.gameObject().scene().create("parent");
         // The sprite becomes 4 units wide and 1 high, reaching 2 units sideways and 0.5 up and
         // down. So x = -1.5 is still inside, while y = 0.75 is above its top edge.
         parent.setLocalScale({2.0f, 0.5f, 1.0f});
         s.gameObject().setParent(&parent, false);
       },
       {{{-1.5f, -0.25f}, kRed}, {{1.5f, 0.25f}, kYellow}, {{0.0f, 0.75f}, kBackground}}},
      {"tinted",
       [](Sprite& s) {
         // The tint multiplies channel by channel: red loses its only channel and turns black,
         // yellow keeps just its green, and green and blue stay as they were.
         s.color = {0.0f, 1.0f, 1.0f, 1.0f};
       },
       {{bl, kBlack}, {br, kGreen}, {tl, kBlue}, {tr, kGreen}}},
      {"half see-through",
       [](Sprite& s) {
         // Half picture, half background: red gives (255 + 51) / 2 = 153, (0 + 102) / 2 = 51 and
         // (0 + 153) / 2 = 76.5. The expected values drop the fraction and near() compares them.
         s.color = {1.0f, 1.0f, 1.0f, 0.5f};
       },
       {{bl, {153, 51, 76}}, {tr, {153, 178, 76}}}},
      {"hidden", [](Sprite& s) { s.hide(); }, {{bl, kBackground}, {tr, kBackground}}},
      {"disabled", [](Sprite& s) { s.setEnabled(false); }, {{bl, kBackground}}},
      {"inactive object", [](Sprite& s) { s.gameObject().setActive(false); }, {{bl, kBackground}}},
      {"under an inactive parent",
       [](Sprite& s) {
         GameObject& parent = s.gameObject().scene().create("parent");
         s.gameObject().setParent(&parent, false);
         // Only the parent is switched off; the sprite's own object is left alone, so the case
         // passes only if the state of ancestors counts.
         parent.setActive(false);
       },
       {{bl, kBackground}}},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    World fresh;
    c.setup(fresh.sprite(c.picture));
    const Frame f = drawFrame(fresh.fe->engine);
    for (const Probe& p : c.probes) {
      const Rgba got = probe(f, p.world);
      EXPECT_TRUE(near(got, p.color)) << "at (" << p.world.x << ", " << p.world.y << ") got "
                                      << describe(got) << ", expected " << describe(p.color);
    }
    // No case here may report an error. front() is reached only when the check fails, and the list
    // then has at least one entry.
    EXPECT_TRUE(fresh.fe->errors.empty()) << fresh.fe->errors.front();
  }
}

TEST(Drawing, ClipsAndMaterialOffsetsChooseThePartOfThePicture) {
  const Vec2 bl{-0.5f, -0.5f}, br{0.5f, -0.5f}, tl{-0.5f, 0.5f}, tr{0.5f, 0.5f};
  struct Case {
    const char* name;
    // Left, bottom, width and height as fractions of the picture, counted from its bottom left.
    // The part that is kept stays where it was in the full picture rather than being stretched.
    // Mirroring is applied after the cut, so the left half then shows on the right.
    Rect clip;
    // Added to the picture coordinate and wrapped around. With 0.25, the probe at x = 0.75 lies
    // 0.875 across the sprite, reads 1.125, wraps to 0.125 and finds red. With -1.5, the probe at
    // 0.25 across reads -1.25, wraps to 0.75 and finds green.
    Vec2 offset;
    bool flipX = false;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"left half (a loading bar at 50%)",
       {0.0f, 0.0f, 0.5f, 1.0f},
       {},
       false,
       {{bl, kRed}, {tl, kBlue}, {br, kBackground}, {tr, kBackground}}},
      {"top right quarter",
       {0.5f, 0.5f, 0.5f, 0.5f},
       {},
       false,
       {{tr, kYellow}, {tl, kBackground}, {br, kBackground}, {bl, kBackground}}},
      {"left half of a mirrored picture",
       {0.0f, 0.0f, 0.5f, 1.0f},
       {},
       true,
       {{br, kRed}, {tr, kBlue}, {bl, kBackground}}},
      {"offset by half a picture",
       {0.0f, 0.0f, 1.0f, 1.0f},
       {0.5f, 0.0f},
       false,
       {{bl, kGreen}, {br, kRed}, {tl, kYellow}, {tr, kBlue}}},
      {"offset by a quarter",
       {0.0f, 0.0f, 1.0f, 1.0f},
       {0.25f, 0.0f},
       false,
       {{{-0.75f, -0.5f}, kRed}, {{-0.25f, -0.5f}, kGreen}, {{0.75f, -0.5f}, kRed}}},
      {"offset past a whole turn, backwards",
       {0.0f, 0.0f, 1.0f, 1.0f},
       {-1.5f, 0.0f},
       false,
       {{bl, kGreen}, {br, kRed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World fresh;
    GameObject& o = fresh.fe->engine.scene().create("clipped");
    auto& s = o.add<ClippedSprite>();
    s.sprite = "quads";
    s.clip = c.clip;
    s.flipX = c.flipX;
    // The sprite holds only the material's name; the offset is set under the same name in the
    // Materials service, so the two strings must match.
    s.material = "scroll";
    fresh.fe->engine.service<Materials>().setOffset("scroll", c.offset);
    const Frame f = drawFrame(fresh.fe->engine);
    for (const Probe& p : c.probes) {
      const Rgba got = probe(f, p.world);
      EXPECT_TRUE(near(got, p.color)) << "at (" << p.world.x << ", " << p.world.y << ") got "
                                      << describe(got) << ", expected " << describe(p.color);
    }
  }
}

TEST(Drawing, OrderIsSortingOrderThenDepthThenSceneOrder) {
  struct Case {
    const char* name;
    int firstOrder;
    float firstZ;
    int secondOrder;
    float secondZ;
    bool firstOnTop;
  };
  const std::vector<Case> cases = {
      {"later in the scene on top", 0, 0.0f, 0, 0.0f, false},
      {"higher sorting order on top", 1, 0.0f, 0, 0.0f, true},
      {"sorting order beats depth", 0, -5.0f, 1, 5.0f, false},
      {"nearer the camera on top", 0, -1.0f, 0, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World fresh;
    // The order of these two calls is the scene order that decides the case where sorting order
    // and depth are both equal.
    Sprite& first = fresh.sprite("quads", {0.0f, 0.0f, c.firstZ});
    first.sortingOrder = c.firstOrder;
    first.color = {1.0f, 0.0f, 0.0f, 1.0f};  // keeps only the red channel
    Sprite& second = fresh.sprite("quads", {0.0f, 0.0f, c.secondZ});
    second.sortingOrder = c.secondOrder;
    second.color = {0.0f, 0.0f, 1.0f, 1.0f};
    // Blue times the first sprite's red tint is black, and blue times the second's blue tint stays
    // blue. Both are fully opaque, so this one pixel tells which sprite was drawn last.
    const Rgba top = probe(drawFrame(fresh.fe->engine), {-0.5f, 0.5f});  // the blue quarter
    EXPECT_TRUE(near(top, c.firstOnTop ? kBlack : kBlue)) << describe(top);
  }
}

TEST(Drawing, MissingOrBrokenPicturesShowAPlaceholderAndAreReportedOnce) {
  const Rgba kMagenta{255, 0, 255}, kWhite{255, 255, 255};
  struct Case {
    const char* picture;
    const char* reported;  // what the one error names
  };
  const std::vector<Case> cases = {
      {"missing", "missing.svg"},
      {"broken", "broken.svg"},
      {"blank", "blank.svg"},
      {"unsized", "unsized.svg"},
      {"not_in_catalogue", "not_in_catalogue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    World fresh;
    fresh.sprite(c.picture);
    fresh.sprite(c.picture, {3.0f, 0.0f, 0.0f});
    // What the catalogue and the sprites said on loading is not the drawer's report.
    fresh.fe->errors.clear();
    // Two sprites over two frames ask for the same bad picture four times, yet exactly one error
    // may result. The placeholder is probed in the second frame, so it has to persist after the
    // report.
    Frame f = drawFrame(fresh.fe->engine);
    f = drawFrame(fresh.fe->engine);
    // Two spots on the first sprite and one on the second, whose centre is at x = 3. Either
    // placeholder colour is accepted, so the test does not depend on how its pattern is laid out.
    for (Vec2 at : {Vec2{-0.4f, 0.4f}, Vec2{-0.2f, 0.4f}, Vec2{2.6f, 0.4f}}) {
      const Rgba got = probe(f, at);
      EXPECT_TRUE(near(got, kMagenta) || near(got, kWhite)) << describe(got);
    }
    EXPECT_EQ(fresh.fe->errorsMentioning(c.reported), 1)
        << ::testing::PrintToString(fresh.fe->errors);
  }
}

// One picture drawn frame after frame by one drawer, as in a window.
struct Frames {
  // Members are built in this order and destroyed in reverse. The sprite and the drawer need the
  // world, the renderer draws into the surface, and the drawer holds a plain pointer to the
  // renderer, so reordering them would leave something in use after it is freed.
  World w;
  Sprite& s = w.sprite("quads");
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  SceneDrawer drawer{renderer.get(), w.fe->engine};
};

TEST(Drawing, ShrinkingAndGrowingReusesRasterisedSizes) {
  Frames f;
  Sprite& s = f.s;
  SceneDrawer& drawer = f.drawer;
  // A pop-in and back out: scale 0.02 to 1.2 and down again over 120 frames.
  const auto popInAndOut = [&] {
    for (int i = 0; i <= 120; ++i) {
      // Rises from 0 at frame 0 to 1 at frame 60 and falls back to 0 at frame 120. The sprite's
      // side thus goes from about 5 pixels to 288 and back.
      const float t = static_cast<float>(i <= 60 ? i : 120 - i) / 60.0f;
      const float k = 0.02f + 1.18f * t;
      s.gameObject().setLocalScale({k, k, 1.0f});
      drawer.draw();
    }
  };
  popInAndOut();
  const int once = drawer.pictures().rasterisations();
  EXPECT_LE(once, 12);  // a handful of size steps, not one a frame
  popInAndOut();
  // The second pass asks for exactly the same sizes, so even one new rasterisation means that
  // something was thrown away.
  EXPECT_EQ(drawer.pictures().rasterisations(), once);  // kept for the run
}

// A picture with no transparent pixel is copied without blending while it is not faded; the same
// picture fading in and out, frame after frame, blends with what is under it whenever it is faded.
TEST(Drawing, AnOpaquePictureBlendsWheneverItIsFaded) {
  Frames f;
  // Full opacity returns after each fade, so a blend setting left over from the previous frame
  // would show in either direction. The half-faded colour is the same mix of red and background as
  // in the half see-through case.
  const std::vector<std::pair<float, Rgba>> frames = {
      {1.0f, kRed}, {0.5f, {153, 51, 76}}, {1.0f, kRed}, {0.0f, kBackground}, {1.0f, kRed}};
  for (const auto& [alpha, expected] : frames) {
    f.s.color = {1.0f, 1.0f, 1.0f, alpha};
    f.drawer.draw();
    // SDL may queue drawing commands; without the flush the surface could still hold the previous
    // frame when it is copied.
    SDL_RenderFlush(f.renderer.get());
    // The frame takes ownership of the surface it is given, so it gets a duplicate and the
    // renderer keeps its own target for the next pass.
    const Frame shown(SurfacePtr(SDL_DuplicateSurface(f.surface.get())));
    const Rgba got = probe(shown, {-0.5f, -0.5f});
    EXPECT_TRUE(near(got, expected)) << "alpha " << alpha << ": got " << describe(got);
  }
  const auto& catalog = f.w.fe->engine.service<SpriteCatalog>();
  const Picture p = f.drawer.pictures().get(catalog, catalog.find("quads"), 240.0f, 240.0f);
  EXPECT_TRUE(p.opaque);
  EXPECT_FALSE(f.drawer.pictures().white().opaque);  // particles fade
}

TEST(Drawing, ParticlesAreDrawnInTheirColours) {
  World w;
  GameObject& o = w.fe->engine.scene().create("sparks");
  auto& e = o.add<ParticleEmitter>();
  e.burst = 40;
  // With no speed and no gravity the squares stay where they appear, within half a unit of the
  // centre on each axis. Half a square more makes 78 pixels, inside the 100 searched on each side
  // below.
  e.speedMin = e.speedMax = 0.0f;
  e.gravity = 0.0f;
  e.area = {1.0f, 1.0f};
  e.sizeMin = e.sizeMax = 0.3f;
  e.colors = {Color{0.0f, 1.0f, 0.0f, 1.0f}};
  e.play();
  const Frame f = drawFrame(w.fe->engine);
  int green = 0;
  for (int y = 360 - 100; y < 360 + 100; ++y)
    for (int x = 640 - 100; x < 640 + 100; ++x) green += near(f.at(x, y), kGreen) ? 1 : 0;
  EXPECT_GT(green, 2000);  // 40 squares of 36 px a side over a 120 px box: most of it
  EXPECT_TRUE(near(f.at(100, 100), kBackground));
}

}  // namespace
}  // namespace bake::test
