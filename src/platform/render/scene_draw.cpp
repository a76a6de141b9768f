/*
 * Walks a frame's draw items in order and turns each into calls on the drawing hooks, with places
 * worked out in screen pixels. drawScene clears the target, reads the main camera into a View,
 * then hands each item to the Walk method for its kind. The sprite and text methods split the
 * object's world matrix into a Pose, skip what is transparent, collapsed or off the screen, and
 * pass on centre, size, angle and mirroring. A sprite is announced to the hooks first and then
 * sent in pieces, cut where its picture wraps around.
 */
#include "platform/render/scene_draw.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/problem_reports.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/text_mesh.hpp"

namespace bake {

namespace {

struct Segment {
  float at = 0.0f;      // start in the sprite's rectangle
  float length = 0.0f;  // the same in both
  float source = 0.0f;  // start in the picture
};

// Cuts [start, start + length] where the picture, shifted by `offset`, wraps around.
int wrapSegments(float start, float length, float offset, Segment out[2]) {
  constexpr float kTiny = 1e-5f;
  int n = 0;
  float at = start;
  const float end = start + length;
  // Start 0, length 1 and offset 0.25 give {0, 0.75, 0.25} and then {0.75, 0.25, 0}. Two runs are
  // enough only while the length is at most 1, which the clamping in picturePieces ensures.
  while (at < end - kTiny && n < 2) {
    float source = at + offset;
    source -= std::floor(source);
    // A source that rounding leaves a hair below 1 would make a sliver that uses up one of the two
    // slots, and the end of the span could stay uncovered.
    if (1.0f - source < kTiny) source = 0.0f;
    const float run = std::min(end - at, 1.0f - source);
    out[n++] = {at, run, source};
    at += run;
  }
  return n;
}

// An object's world transform as rotation and scale: x scale is positive, a mirror shows as a
// negative y scale. Shear (rotated children of unevenly scaled parents) is not drawn.
struct Pose {
  float sx = 1.0f, sy = 1.0f, degrees = 0.0f;
};
Pose poseOf(const Affine2& m) {
  Pose p;
  p.sx = std::hypot(m.a, m.b);
  // A collapsed x axis would divide by zero below; callers take a zero scale as nothing to draw.
  if (p.sx <= 0.0f) return {0.0f, 0.0f, 0.0f};
  // The determinant carries the sign: a = -1, d = 1 gives sx 1, sy -1 and 180 degrees, so a mirror
  // in x comes out as a half turn plus a y mirror.
  p.sy = (m.a * m.d - m.b * m.c) / p.sx;
  p.degrees = std::atan2(m.b, m.a) * kRadToDeg;
  return p;
}

// World to screen pixels (y down) for this frame, taken from the camera.
struct View {
  Vec2 origin;  // pixel of the world origin
  float ppu = 1.0f;
  Vec2 screen;
  const SpriteCatalog* catalog = nullptr;
  const Materials* materials = nullptr;

  Vec2 toPixels(Vec3 world) const { return {origin.x + world.x * ppu, origin.y - world.y * ppu}; }
  // The part of an upright rectangle centred on `centre` that lies on the screen, in its
  // picture's coordinates (x from the left, y from the top), mirrored with it.
  Rect visiblePart(Vec2 centre, float w, float h, bool mirrorX, bool mirrorY) const {
    const float left = centre.x - 0.5f * w, top = centre.y - 0.5f * h;
    float u0 = std::clamp(-left / w, 0.0f, 1.0f);
    float u1 = std::clamp((screen.x - left) / w, 0.0f, 1.0f);
    float v0 = std::clamp(-top / h, 0.0f, 1.0f);
    float v1 = std::clamp((screen.y - top) / h, 0.0f, 1.0f);
    // With w 200 and centre.x 50 on a wide screen, the left quarter is cut off: u0 is 0.25 and u1
    // is 1. Mirrored, the hidden quarter is the picture's right one, so the part becomes 0 to
    // 0.75.
    if (mirrorX) {
      const float t = 1.0f - u1;
      u1 = 1.0f - u0;
      u0 = t;
    }
    if (mirrorY) {
      const float t = 1.0f - v1;
      v1 = 1.0f - v0;
      v0 = t;
    }
    return {u0, v0, u1 - u0, v1 - v0};
  }
  // Callers pass half the diagonal as the radius, which covers the rectangle at any rotation. A
  // near miss may still be drawn, but nothing visible is dropped.
  bool offScreen(Vec2 centre, float radius) const {
    return centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > screen.x ||
           centre.y - radius > screen.y;
  }
};

// Holds references, so the engine, view and hooks must outlive it. The result of each item method
// tells drawScene whether to count the item.
class Walk {
 public:
  Walk(Engine& engine, const View& view, SceneDrawHooks& hooks)
      : engine_(engine), view_(view), hooks_(hooks) {}

  bool sprite(const Sprite& sprite, const Rect* clip);
  bool text(const TextMesh& text);
  bool particles(const ParticleEmitter& emitter);

 private:
  // Runs every frame the picture is missing. The key holds only the sprite name, so the log gets
  // one line per name, with the first object that met it.
  void reportUnknown(const std::string& sprite, const std::string& object) {
    ProblemReports::of(engine_).report(
        engine_.log(), "sprite " + sprite,
        "sprite \"" + sprite + "\" of \"" + object +
            "\" has no picture in the sprite catalogue; drawing a placeholder");
  }

  Engine& engine_;
  const View& view_;
  SceneDrawHooks& hooks_;
};

bool Walk::sprite(const Sprite& sprite, const Rect* clip) {
  if (sprite.sprite.empty() || !(sprite.color.a > 0.0f)) return false;
  const GameObject& object = sprite.gameObject();
  const Affine2 world = object.localToWorld();
  const Pose pose = poseOf(world);
  if (pose.sx == 0.0f || pose.sy == 0.0f) return false;

  const SpriteCatalog* catalog = view_.catalog;
  const SpriteInfo* info = catalog ? catalog->find(sprite.sprite) : nullptr;
  if (!info) reportUnknown(sprite.sprite, object.name());

  // The sprite's rectangle around its pivot (as Sprite::localBounds, without a second lookup).
  const Vec2 size = info ? info->size : Vec2{1.0f, 1.0f};
  const Vec2 pivot = info ? info->pivot : Vec2{0.5f, 0.5f};
  const float pivotX = sprite.flipX ? 1.0f - pivot.x : pivot.x;
  const Rect bounds{-pivotX * size.x, -pivot.y * size.y, size.x, size.y};
  const float sx = pose.sx * view_.ppu;
  const float sy = std::fabs(pose.sy) * view_.ppu;
  const float pixelW = bounds.w * sx, pixelH = bounds.h * sy;
  const Vec2 centre =
      view_.toPixels(world.apply({bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f, 0.0f}));
  if (view_.offScreen(centre, 0.5f * std::hypot(pixelW, pixelH))) return false;

  const Vec2 materialOffset =
      view_.materials ? view_.materials->offset(sprite.materialName()) : Vec2{};
  const bool upright = std::fabs(pose.degrees) < 1e-3f;
  // The visible part is worked out for an unrotated, whole, unshifted picture only; otherwise the
  // hooks get null. An object mirrored in x by its transform has 180 degrees from poseOf and takes
  // the null path too, while flipX stays upright.
  if (upright && !clip && materialOffset.x == 0.0f && materialOffset.y == 0.0f) {
    const Rect part = view_.visiblePart(centre, pixelW, pixelH, sprite.flipX, pose.sy < 0.0f);
    hooks_.visiblePart(&part);
  } else {
    hooks_.visiblePart(nullptr);
  }
  bool scrolls = false;
  if (!hooks_.sprite(info ? catalog : nullptr, info, pixelW, pixelH, sprite.color, scrolls))
    return false;
  // The material's offset moves the picture only if the hook has set scrolls while being told of
  // the sprite, so that call must come before the cutting.
  const Vec2 offset = scrolls ? materialOffset : Vec2{};
  const PieceList pieces = picturePieces(clip ? *clip : Rect{0.0f, 0.0f, 1.0f, 1.0f}, offset);
  for (int i = 0; i < pieces.count; ++i) {
    Rect t = pieces.pieces[i].target;
    // flipX mirrors where a piece lands as well as its pixels: a piece over 0 to 0.75 moves to
    // 0.25 to 1. A mirror in the transform needs no such step, as world.apply already places the
    // centre.
    if (sprite.flipX) t.x = 1.0f - t.x - t.w;
    const float lw = t.w * bounds.w, lh = t.h * bounds.h;
    ScreenPlace place;
    place.centre = view_.toPixels(world.apply(
        {bounds.x + t.x * bounds.w + lw * 0.5f, bounds.y + t.y * bounds.h + lh * 0.5f, 0.0f}));
    place.width = lw * sx;
    place.height = lh * sy;
    // World angles grow counterclockwise with y up; on a screen with y down the sign turns round.
    place.degrees = -pose.degrees;
    place.mirrorX = sprite.flipX;
    place.mirrorY = pose.sy < 0.0f;
    hooks_.spritePiece(pieces.pieces[i].source, place, sprite.color);
  }
  return true;
}

bool Walk::text(const TextMesh& text) {
  if (text.text.empty() || !(text.color.a > 0.0f)) return false;
  const Affine2 world = text.gameObject().localToWorld();
  const Pose pose = poseOf(world);
  if (pose.sx == 0.0f || pose.sy == 0.0f) return false;
  const float sx = pose.sx * view_.ppu;
  const float sy = std::fabs(pose.sy) * view_.ppu;
  const float linePixels = text.characterSize * sy;
  // The later text hook gets only a place and a colour, so it depends on this call having come
  // just before. The width limit is converted from local units to pixels.
  const TextExtent picture = hooks_.measureText(text, linePixels, text.maxWidth * sx);
  if (picture.linePixels <= 0) return false;

  // The picture's lines are whole pixels high; scale it to the exact size asked for.
  const float k = linePixels / static_cast<float>(picture.linePixels);
  ScreenPlace place;
  place.width = static_cast<float>(picture.width) * k;
  place.height = static_cast<float>(picture.height) * k;
  // Back in local units, because the anchor shift goes through the world matrix and so follows the
  // object's rotation and scale.
  const float halfLocal = place.width * 0.5f / sx;
  const float dx = text.anchor == TextMesh::Anchor::Left    ? halfLocal
                   : text.anchor == TextMesh::Anchor::Right ? -halfLocal
                                                            : 0.0f;
  place.centre = view_.toPixels(world.apply({dx, 0.0f, 0.0f}));
  if (view_.offScreen(place.centre, 0.5f * std::hypot(place.width, place.height))) return false;
  place.degrees = -pose.degrees;
  place.mirrorY = pose.sy < 0.0f;
  hooks_.text(place, text.color);
  return true;
}

bool Walk::particles(const ParticleEmitter& emitter) {
  const SpriteCatalog* catalog = view_.catalog;
  const bool plain = emitter.sprite.empty();
  const SpriteInfo* info = !plain && catalog ? catalog->find(emitter.sprite) : nullptr;
  if (!plain && !info) reportUnknown(emitter.sprite, emitter.gameObject().name());
  const float aspect = info ? info->size.y / info->size.x : 1.0f;
  for (const Particle& p : emitter.particles()) {
    if (!(p.color.a > 0.0f) || !(p.size > 0.0f)) continue;
    ScreenPlace place;
    // Size is the width in world units and the height follows the picture's aspect. The object's
    // own scale plays no part here.
    place.width = p.size * view_.ppu;
    place.height = place.width * aspect;
    place.centre = view_.toPixels(p.position);
    if (view_.offScreen(place.centre, 0.5f * std::hypot(place.width, place.height))) continue;
    place.degrees = -p.rotation;
    hooks_.particle(info ? catalog : nullptr, info, plain, place, p.color);
  }
  // Counts as shown even when no particle was alive or on the screen.
  return true;
}

}  // namespace

// Clamping keeps the clip inside the picture, and a clip with no area left gives an empty list.
// Each axis yields at most two segments, so there are at most four pieces: offset (0.25, 0) on a
// whole picture gives two, (0.25, 0.25) gives four.
PieceList picturePieces(Rect clip, Vec2 offset) {
  PieceList list;
  const float x0 = clamp01(clip.x), y0 = clamp01(clip.y);
  const float x1 = clamp01(clip.x + clip.w), y1 = clamp01(clip.y + clip.h);
  if (x1 <= x0 || y1 <= y0) return list;
  Segment xs[2], ys[2];
  const int nx = wrapSegments(x0, x1 - x0, offset.x, xs);
  const int ny = wrapSegments(y0, y1 - y0, offset.y, ys);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      list.pieces[list.count++] = {{xs[i].source, ys[j].source, xs[i].length, ys[j].length},
                                   {xs[i].at, ys[j].at, xs[i].length, ys[j].length}};
    }
  }
  return list;
}

SceneDrawn drawScene(Engine& engine, std::vector<DrawItem>& items, SceneDrawHooks& hooks) {
  SceneDrawn drawn;
  Camera* camera = Camera::main(engine);
  // Clearing comes before the camera check, so a scene without a camera still gets a plain grey
  // frame.
  hooks.clear(camera ? camera->background : Color{0.2f, 0.2f, 0.2f, 1.0f});
  if (!camera) {
    ProblemReports::of(engine).report(
        engine.log(), "no camera " + engine.sceneName(),
        "scene \"" + engine.sceneName() + "\" has no camera; nothing drawn");
    return drawn;
  }
  drawn.camera = true;

  View view;
  view.screen = engine.screenSize();
  view.ppu = camera->pixelsPerUnit();
  const Vec3 o = camera->worldToScreen({0.0f, 0.0f, 0.0f});
  // worldToScreen counts y from the bottom, the hooks from the top: on a screen 600 high, 200
  // becomes 400.
  view.origin = {o.x, view.screen.y - o.y};
  view.catalog = engine.findService<SpriteCatalog>();
  view.materials = engine.findService<Materials>();

  Walk walk(engine, view, hooks);
  collectDrawItems(engine, items);
  for (const DrawItem& item : items) {
    bool shown = false;
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
        shown = walk.sprite(item.sprite(), nullptr);
        break;
      case DrawItem::Kind::ClippedSprite:
        shown = walk.sprite(item.clipped(), &item.clipped().clip);
        break;
      case DrawItem::Kind::Text:
        shown = walk.text(item.text());
        break;
      case DrawItem::Kind::Particles:
        shown = walk.particles(item.particles());
        break;
    }
    if (shown) ++drawn.items;
  }
  return drawn;
}

}  // namespace bake
