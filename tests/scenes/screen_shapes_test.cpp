// Every scene on screens of every shape. The camera keeps the 16:9 design frame whole and shows
// more around it on a wider or taller screen, so at its start and at its rest each picture is
// either wholly on the screen, wholly off it (waiting to slide in), or scenery that runs past
// every edge anyway (a wall, a table); and no touch target leaves the smallest screen, the design
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "scenes/drawn_bounds.hpp"
#include "scenes/level_scripts.hpp"
#include "scenes/scene_checks.hpp"

namespace bake {
namespace {

struct Shape {
  const char* name;
  Vec2 pixels;
};
// Tablets (4:3, 16:10), the design's 16:9, phones (19.5:9, 20:9), and a very wide window.
const Shape kShapes[] = {{"4:3", {1024, 768}},   {"16:10", {1280, 800}},
                         {"16:9", {1280, 720}},  {"19.5:9", {2340, 1080}},
                         {"20:9", {2400, 1080}}, {"1280x400", {1280, 400}}};

const char* const kScenes[] = {"mainmenu",     "selection",   "donutmixing",     "fridgescene",
                               "donutcutting", "donutbaking", "donutdecoration", "cupmixing",
                               "mouldingcup",  "cupbaking",   "cupdecoration",   "cashcounter",
                               "finalscene"};

constexpr Box kDesignFrame{-16.0f / 3.0f, 16.0f / 3.0f, -3.0f, 3.0f};
// Rounding of hand-placed positions: a picture may reach this far past an edge.
constexpr float kSlack = 0.02f;

std::string describe(const Box& b) {
  std::ostringstream s;
  s << "x " << b.left << ".." << b.right << ", y " << b.bottom << ".." << b.top;
  return s.str();
}

// Scenery runs past the design frame from edge to edge (a wall, the table, a counter); furniture
// stands on the floor below its bottom edge (a stove, a little table), so a taller screen shows
// more of it.
bool scenery(const Box& b) {
  const Box& f = kDesignFrame;
  if ((b.left <= f.left && b.right >= f.right) || (b.bottom <= f.bottom && b.top >= f.top))
    return true;
  return b.bottom < f.bottom && b.top <= f.top && b.left >= f.left && b.right <= f.right;
}

// Whether any of the screens shows part of the box (a little overlap from rounding aside).
const Shape* screenShowing(const Box& box, Vec2 eye, Box* screenOut) {
  for (const Shape& shape : kShapes) {
    const Box screen = visibleBox(eye, shape.pixels.x / shape.pixels.y);
    const Box inner{screen.left + kSlack, screen.right - kSlack, screen.bottom + kSlack,
                    screen.top - kSlack};
    if (!box.overlaps(inner)) continue;
    *screenOut = screen;
    return &shape;
  }
  return nullptr;
}

// Left out: the moulding spoon pours into the right-hand cups with its handle past the right edge;
// its pour places are kept and its picture belongs to the tray's layout.
bool leftOut(const Engine& engine, const GameObject& o) {
  if (engine.sceneName() != "mouldingcup") return false;
  for (const GameObject* g = &o; g; g = g->parent())
    if (g->name() == "spoon") return true;
  return false;
}

// Whether the object or one of its parents is on its way somewhere: sliding by a move tween that
// has not ended (a pulse or a bob that loops is not a way anywhere), or in the finger.
bool moving(Engine& engine, const GameObject& object) {
  const auto* tweens = engine.findSystem<TweenRunner>();
  const auto* pointer = engine.findSystem<PointerSystem>();
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (pointer && pointer->pressedObject() == o) return true;
    if (!tweens) continue;
    for (const Tween* t : tweens->tweensOf(*o))
      if (!t->finished && t->loop == LoopKind::None &&
          (t->kind == TweenKind::Move || t->kind == TweenKind::MoveLocal))
        return true;
  }
  return false;
}

// Collects the problems of the scene as it stands now against every shape, each named with
// `moment`. A picture or touch target wholly in the design frame shows whole on every screen; one
// that leaves it must be off every screen (parked until it slides in), unless it is scenery.
// With `restOnly`, what is moving is left out (it is on its way).
void checkEveryShape(Engine& engine, const std::string& moment, bool restOnly,
                     std::set<std::string>& problems) {
  Camera* camera = Camera::main(engine);
  if (!camera) return;
  const Vec2 eye{camera->gameObject().position().x, camera->gameObject().position().y};
  const Box frame{kDesignFrame.left + eye.x, kDesignFrame.right + eye.x,
                  kDesignFrame.bottom + eye.y, kDesignFrame.top + eye.y};
  const auto check = [&](const GameObject& o, const Box& box, const std::string& what) {
    if (box.inside(frame, kSlack) || (restOnly && moving(engine, o)) || leftOut(engine, o)) return;
    Box screen;
    if (const Shape* shape = screenShowing(box, eye, &screen))
      problems.insert(engine.sceneName() + " " + moment + ": " + what + " (" + describe(box) +
                      ") leaves the design frame and shows on a " + shape->name + " screen (" +
                      describe(screen) + ")");
  };
  std::vector<DrawItem> items;
  collectDrawItems(engine, items);
  for (const DrawItem& item : items) {
    if (item.kind != DrawItem::Kind::Sprite && item.kind != DrawItem::Kind::ClippedSprite) continue;
    const Sprite& sprite = item.sprite();
    if (sprite.sprite.empty() || !(sprite.color.a > 0.0f)) continue;
    const Box drawn = drawnBox(sprite);
    if (drawn.width() <= 0.0f || drawn.height() <= 0.0f || scenery(drawn)) continue;
    check(sprite.gameObject(), drawn,
          "\"" + sprite.gameObject().name() + "\" (" + sprite.sprite + ")");
  }
  engine.scene().forEachActive([&](GameObject& o) {
    const auto* collider = o.get<BoxCollider>();
    if (!collider || !collider->enabled() || collider->isTrigger) return;
    check(o, colliderBox(*collider), "the touch target \"" + o.name() + "\"");
  });
}

// A Next button that has landed covers nothing of the station: no picture but the scenery lies
// under it (the round pictures leave their boxes' corners empty, so a box may reach under the
// button's corner by a sliver, a twentieth of the button).
void checkNextLanding(Engine& engine, const std::string& moment, std::set<std::string>& problems) {
  GameObject* next = engine.scene().find("Next");
  const Sprite* button = next ? next->get<Sprite>() : nullptr;
  if (!button || !(button->color.a > 0.0f) || moving(engine, *next)) return;
  const Box landed = drawnBox(*button);
  if (!landed.inside(kDesignFrame, kSlack)) return;  // still waiting off the screen
  std::vector<DrawItem> items;
  collectDrawItems(engine, items);
  for (const DrawItem& item : items) {
    if (item.kind != DrawItem::Kind::Sprite && item.kind != DrawItem::Kind::ClippedSprite) continue;
    const Sprite& sprite = item.sprite();
    const GameObject& o = sprite.gameObject();
    if (&o == next || o.isDescendantOf(*next) || sprite.sprite.empty() || !(sprite.color.a > 0.0f))
      continue;
    const Box drawn = drawnBox(sprite);
    if (scenery(drawn) || !drawn.overlaps(landed)) continue;
    const float shared = (std::min(drawn.right, landed.right) - std::max(drawn.left, landed.left)) *
                         (std::min(drawn.top, landed.top) - std::max(drawn.bottom, landed.bottom));
    if (shared < 0.05f * landed.width() * landed.height()) continue;
    problems.insert(engine.sceneName() + ": the Next button lands over \"" + o.name() + "\" (" +
                    sprite.sprite + ", " + describe(drawn) + "), " + moment);
  }
}

void report(const std::set<std::string>& problems) {
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST(ScreenShapes, EveryCameraKeepsTheDesignFrameAndShowsMoreOnWiderAndTallerScreens) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    TestPlayer p({.screen = shape.pixels});
    ASSERT_TRUE(p.load("cupmixing"));
    const Camera* camera = Camera::main(p.engine());
    ASSERT_NE(camera, nullptr);
    const Box expected = visibleBox({0.0f, 0.0f}, shape.pixels.x / shape.pixels.y);
    EXPECT_NEAR(camera->visibleHalfWidth(), expected.right, 1e-4f);
    EXPECT_NEAR(camera->visibleHalfHeight(), expected.top, 1e-4f);
    EXPECT_TRUE(kDesignFrame.inside(expected, 1e-4f));
  }
}

TEST(ScreenShapes, EveryScenePicturesAreWhollyOnOrOffEveryScreenAtItsStartAndItsRest) {
  std::set<std::string> problems;
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    TestPlayer p;
    ASSERT_TRUE(p.load(scene));
    checkEveryShape(p.engine(), "at its start", false, problems);
    // The opening plays (the loading panel, things sliding in) and the scene waits for the child.
    if (p.object("Loading")) {
      ASSERT_TRUE(p.waitUntil([&] { return p.find("Loading") == nullptr; }, 10.0));
    }
    p.wait(6.0);
    checkEveryShape(p.engine(), "at its rest", false, problems);
  }
  report(problems);
}

// The three level scripts, played as a child plays them: every half second, whatever has come to
// rest (a parked clock, a Next button that has landed, an ingredient back at its place) is wholly
// on every screen or wholly off it, and a Next button that has landed lies over nothing of the
// station.
TEST(ScreenShapes, WhatComesToRestDuringTheLevelsIsWhollyOnOrOffEveryScreen) {
  TestPlayer p;
  std::set<std::string> problems;
  playLevels(p, [&](const char* level, int frame) {
    if (frame % 30 != 0) return;
    const std::string moment = "at " + std::to_string(frame / 60) + " s of " + level;
    checkEveryShape(p.engine(), moment, true, problems);
    checkNextLanding(p.engine(), moment, problems);
  });
  report(problems);
}

}  // namespace
}  // namespace bake
