/*
 * Draws one frame of the scene through an SDL renderer. The draw call clears to the camera's
 * background, fixes the world-to-pixel mapping in a View, collects the draw items and paints them
 * in list order, later ones over earlier ones. Sprites, texts and particles are culled against the
 * screen, and their cached textures are tinted and handed to one copy function that can also
 * record the call. World y points up and SDL's down, so positions, angles and picture rows are
 * flipped on the way.
 */
#include "platform/frontend/sdl/scene_drawer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/frontend/sdl/problem_reports.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/services/translations.hpp"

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
  // With start 0, length 1 and offset 0.25 the first segment takes 0.25 to 1 of the picture and
  // the second, at 0.75, takes 0 to 0.25. A length of at most 1 crosses the wrap once, so two
  // segments are enough.
  while (at < end - kTiny && n < 2) {
    float source = at + offset;
    source -= std::floor(source);
    // A source a hair below 1 counts as 0; otherwise a sliver would use up one of the two segments
    // and leave part of the sprite bare.
    if (1.0f - source < kTiny) source = 0.0f;
    const float run = std::min(end - at, 1.0f - source);
    out[n++] = {at, run, source};
    at += run;
  }
  return n;
}

Uint8 channel(float v) {
  return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

// The tint is state of the texture, which sprites with the same picture share, so it has to be set
// before each copy.
void tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

// An object's world transform as rotation and scale: x scale is positive, a mirror shows as a
// negative y scale. Shear (rotated children of unevenly scaled parents) is not drawn.
struct Pose {
  float sx = 1.0f, sy = 1.0f, degrees = 0.0f;
};
Pose poseOf(const Affine2& m) {
  Pose p;
  p.sx = std::hypot(m.a, m.b);
  // A collapsed x axis has no direction and would divide by zero below; the zero scales make the
  // callers skip the object.
  if (p.sx <= 0.0f) return {0.0f, 0.0f, 0.0f};
  // The determinant is negative for a mirror. One across x (a = -1, d = 1) comes out as sx 1, sy
  // -1 and 180 degrees, which is the same transform.
  p.sy = (m.a * m.d - m.b * m.c) / p.sx;
  p.degrees = std::atan2(m.b, m.a) * kRadToDeg;
  return p;
}

}  // namespace

// Splits the visible part of a sprite into up to four pieces, the two cuts across times the two
// up, with source and target as fractions of the picture and the sprite. A clip reaching past the
// sprite is trimmed (x -0.5, width 1 leaves 0 to 0.5), and one with no area left gives an empty
// list.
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

// SDL_ttf counts its users: every successful TTF_Init is matched by one TTF_Quit.
SceneDrawer::TtfUse::TtfUse() : ok(TTF_Init() == 0) {}
SceneDrawer::TtfUse::~TtfUse() {
  if (ok) TTF_Quit();
}

// World to SDL pixels (y down) for this frame, taken from the camera.
struct SceneDrawer::View {
  Vec2 origin;  // SDL pixel of the world origin
  float ppu = 1.0f;
  Vec2 screen;
  const SpriteCatalog* catalog = nullptr;
  const Materials* materials = nullptr;

  Vec2 toPixels(Vec3 world) const { return {origin.x + world.x * ppu, origin.y - world.y * ppu}; }
  // Tests the square around a circle, so the answer holds for any rotation; one that just touches
  // an edge counts as on screen.
  bool offScreen(Vec2 centre, float radius) const {
    return centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > screen.x ||
           centre.y - radius > screen.y;
  }
};

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(&engine), pictures_(renderer, engine), texts_(renderer, engine) {
  if (!ttf_.ok) engine.log().error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::setProgressive(bool on) {
  pictures_.setProgressive(on);
}

void SceneDrawer::draw() {
  drawn_ = 0;
  // The budget has to be set before the first picture is fetched. The first frame gets its own,
  // and a frame without a camera uses that up too.
  pictures_.beginFrame(firstFrame_ ? kFirstFrameBudgetMs : kFrameBudgetMs);
  firstFrame_ = false;
  Camera* camera = Camera::main(*engine_);
  const Color bg = camera ? camera->background : Color{0.2f, 0.2f, 0.2f, 1.0f};
  SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
  SDL_RenderClear(renderer_);
  if (!camera) {
    ProblemReports::of(*engine_).report(
        engine_->log(), "no camera " + engine_->sceneName(),
        "scene \"" + engine_->sceneName() + "\" has no camera; nothing drawn");
    return;
  }

  View view;
  view.screen = engine_->screenSize();
  view.ppu = camera->pixelsPerUnit();
  const Vec3 o = camera->worldToScreen({0.0f, 0.0f, 0.0f});
  // The camera counts y from the bottom edge: on a screen 720 high, 200 becomes 520 here.
  view.origin = {o.x, view.screen.y - o.y};
  view.catalog = engine_->findService<SpriteCatalog>();
  view.materials = engine_->findService<Materials>();

  collectDrawItems(*engine_, items_);
  for (const DrawItem& item : items_) {
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
        drawSprite(view, item.sprite(), nullptr);
        break;
      case DrawItem::Kind::ClippedSprite:
        drawSprite(view, item.clipped(), &item.clipped().clip);
        break;
      case DrawItem::Kind::Text:
        drawText(view, item.text());
        break;
      case DrawItem::Kind::Particles:
        drawParticles(view, item.particles());
        break;
    }
  }
}

void SceneDrawer::reportUnknown(const std::string& sprite, const std::string& object) {
  ProblemReports::of(*engine_).report(
      engine_->log(), "sprite " + sprite,
      "sprite \"" + sprite + "\" of \"" + object +
          "\" has no picture in the sprite catalogue; drawing a placeholder");
}

void SceneDrawer::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                       double angle, SDL_RendererFlip flip) {
  SDL_RenderCopyExF(renderer_, texture, source, &target, angle, nullptr, flip);
  // The recorded colours are read back from the texture, so callers must have tinted it before.
  if (!recorded_) return;
  DrawCall call;
  call.texture = texture;
  call.wholeTexture = source == nullptr;
  if (source) call.source = *source;
  call.target = target;
  call.angle = angle;
  call.flip = flip;
  SDL_GetTextureColorMod(texture, &call.r, &call.g, &call.b);
  SDL_GetTextureAlphaMod(texture, &call.a);
  recorded_->push_back(call);
}

void SceneDrawer::drawSprite(const View& view, const Sprite& sprite, const Rect* clip) {
  if (sprite.sprite.empty() || !(sprite.color.a > 0.0f)) return;
  const GameObject& object = sprite.gameObject();
  const Affine2 world = object.localToWorld();
  const Pose pose = poseOf(world);
  if (pose.sx == 0.0f || pose.sy == 0.0f) return;

  const SpriteCatalog* catalog = view.catalog;
  const SpriteInfo* info = catalog ? catalog->find(sprite.sprite) : nullptr;
  if (!info) reportUnknown(sprite.sprite, object.name());

  // The sprite's rectangle around its pivot (as Sprite::localBounds, without a second lookup).
  const Vec2 size = info ? info->size : Vec2{1.0f, 1.0f};
  const Vec2 pivot = info ? info->pivot : Vec2{0.5f, 0.5f};
  // Mirroring moves the pivot within the rectangle: 0.2 from the left becomes 0.8.
  const float pivotX = sprite.flipX ? 1.0f - pivot.x : pivot.x;
  const Rect bounds{-pivotX * size.x, -pivot.y * size.y, size.x, size.y};
  const float sx = pose.sx * view.ppu;
  const float sy = std::fabs(pose.sy) * view.ppu;
  const float pixelW = bounds.w * sx, pixelH = bounds.h * sy;
  const Vec2 centre =
      view.toPixels(world.apply({bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f, 0.0f}));
  // Half the diagonal reaches the corners at any angle. Culling comes before the cache lookup, so
  // unseen sprites cost no rasterising.
  if (view.offScreen(centre, 0.5f * std::hypot(pixelW, pixelH))) return;

  const Picture picture =
      catalog && info ? pictures_.get(*catalog, info, pixelW, pixelH) : pictures_.placeholder();
  if (!picture.texture) return;
  Vec2 offset;
  if (!picture.placeholder)
    if (view.materials) offset = view.materials->offset(sprite.materialName());
  const PieceList pieces = picturePieces(clip ? *clip : Rect{0.0f, 0.0f, 1.0f, 1.0f}, offset);

  tint(picture.texture, sprite.color);
  const int flip =
      (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (pose.sy < 0.0f ? SDL_FLIP_VERTICAL : 0);
  // Pose angles run counter-clockwise with y up, SDL's clockwise.
  const double angle = -static_cast<double>(pose.degrees);
  const float tw = static_cast<float>(picture.width), th = static_cast<float>(picture.height);
  for (int i = 0; i < pieces.count; ++i) {
    const Rect& s = pieces.pieces[i].source;
    Rect t = pieces.pieces[i].target;
    // SDL mirrors the pixels inside a piece only, so the piece itself moves to the other side: one
    // at 0 with width 0.75 goes to 0.25.
    if (sprite.flipX) t.x = 1.0f - t.x - t.w;
    // Edges are rounded rather than widths, so neighbouring pieces meet without gap or overlap: in
    // a picture 101 wide, a cut at 0.25 is column 25 for both. Rows count from the top, hence the
    // 1 minus y.
    const int left = static_cast<int>(std::lround(s.x * tw));
    const int right = static_cast<int>(std::lround((s.x + s.w) * tw));
    const int top = static_cast<int>(std::lround((1.0f - s.y - s.h) * th));
    const int bottom = static_cast<int>(std::lround((1.0f - s.y) * th));
    if (right <= left || bottom <= top) continue;
    const SDL_Rect src{left, top, right - left, bottom - top};
    const float lw = t.w * bounds.w, lh = t.h * bounds.h;
    const Vec2 c = view.toPixels(world.apply(
        {bounds.x + t.x * bounds.w + lw * 0.5f, bounds.y + t.y * bounds.h + lh * 0.5f, 0.0f}));
    // SDL turns the box about its own centre, so only the centre goes through the world transform
    // and the box is given unrotated.
    const SDL_FRect dst{c.x - lw * sx * 0.5f, c.y - lh * sy * 0.5f, lw * sx, lh * sy};
    copy(picture.texture, &src, dst, angle, static_cast<SDL_RendererFlip>(flip));
  }
  ++drawn_;
}

void SceneDrawer::drawText(const View& view, const TextMesh& text) {
  if (text.text.empty() || !(text.color.a > 0.0f) || !ttf_.ok) return;
  const Affine2 world = text.gameObject().localToWorld();
  const Pose pose = poseOf(world);
  if (pose.sx == 0.0f || pose.sy == 0.0f) return;
  const float sx = pose.sx * view.ppu;
  const float sy = std::fabs(pose.sy) * view.ppu;
  const TextAlign align = text.anchor == TextMesh::Anchor::Left    ? TextAlign::Left
                          : text.anchor == TextMesh::Anchor::Right ? TextAlign::Right
                                                                   : TextAlign::Center;
  const float linePixels = text.characterSize * sy;
  const TextPicture picture =
      texts_.get(shownText(*engine_, text.text), linePixels, text.maxWidth * sx, align, text.bold);
  if (!picture.texture || picture.linePixels <= 0) return;

  // The texture's lines are whole pixels high; scale it to the exact size asked for.
  const float k = linePixels / static_cast<float>(picture.linePixels);
  const float w = static_cast<float>(picture.width) * k;
  const float h = static_cast<float>(picture.height) * k;
  // Half the width in the object's own units, because world.apply scales it up again;
  // left-anchored text has its centre that far to the right of the object.
  const float halfLocal = w * 0.5f / sx;
  const float dx = align == TextAlign::Left    ? halfLocal
                   : align == TextAlign::Right ? -halfLocal
                                               : 0.0f;
  const Vec2 c = view.toPixels(world.apply({dx, 0.0f, 0.0f}));
  if (view.offScreen(c, 0.5f * std::hypot(w, h))) return;
  tint(picture.texture, text.color);
  const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  copy(picture.texture, nullptr, dst, -static_cast<double>(pose.degrees),
       pose.sy < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  ++drawn_;
}

void SceneDrawer::drawParticles(const View& view, const ParticleEmitter& emitter) {
  const SpriteCatalog* catalog = view.catalog;
  const SpriteInfo* info =
      !emitter.sprite.empty() && catalog ? catalog->find(emitter.sprite) : nullptr;
  if (!emitter.sprite.empty() && !info) reportUnknown(emitter.sprite, emitter.gameObject().name());
  // The particle's size is its width; a catalogue size of 2 by 1 gives a height of half that.
  const float aspect = info ? info->size.y / info->size.x : 1.0f;
  for (const Particle& p : emitter.particles()) {
    if (!(p.color.a > 0.0f) || !(p.size > 0.0f)) continue;
    const float w = p.size * view.ppu, h = w * aspect;
    const Vec2 c = view.toPixels(p.position);
    if (view.offScreen(c, 0.5f * std::hypot(w, h))) continue;
    const Picture picture = info                     ? pictures_.get(*catalog, info, w, h)
                            : emitter.sprite.empty() ? pictures_.white()
                                                     : pictures_.placeholder();
    if (!picture.texture) continue;
    tint(picture.texture, p.color);
    const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    copy(picture.texture, nullptr, dst, -static_cast<double>(p.rotation), SDL_FLIP_NONE);
  }
  ++drawn_;
}

}  // namespace bake
