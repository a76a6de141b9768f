/*
 * Turns the engine's draw items into one flat list of floats and hands it to the bridge's
 * drawCommands. draw() empties the list, marks pictures that failed, builds a View from the main
 * camera and passes the items in order to drawSprite, drawText or drawParticles. These work out a
 * centre, size and turn in canvas pixels, skip what lies off the screen and append through push.
 * Sprite pictures are kept per name at several raster sizes, texts per look; a picture handle of
 * -1 asks for the placeholder.
 */
#include "platform/frontend/web/web_drawer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/frontend/web/web_bridge.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/services/translations.hpp"

namespace bake::web {

namespace {

constexpr int kMinSide = 32;
constexpr int kMaxSide = 4096;
constexpr int kMaxLinePixels = 1024;
constexpr std::size_t kMaxTexts = 512;  // a run that shows this many texts starts afresh

// Drawing problems are reported once per run of an engine (the same keys as the window's).
class Reports {
 public:
  static Reports& of(Engine& engine) {
    if (auto* r = engine.findService<Reports>()) return *r;
    return engine.addService(std::make_shared<Reports>());
  }
  // The key alone decides: another text under a key already seen is dropped.
  void report(Log& log, const std::string& key, const std::string& text) {
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) return;
    seen_.push_back(key);
    log.error(text);
  }

 private:
  std::vector<std::string> seen_;
};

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
  // Start 0, length 1 and offset 0.25 give {0, 0.75, 0.25} and then {0.75, 0.25, 0}. A length of
  // at most 1 crosses the wrap at most once, so two segments are enough.
  while (at < end - kTiny && n < 2) {
    float source = at + offset;
    // Taking off the floor brings negative offsets into range too: -0.25 becomes 0.75.
    source -= std::floor(source);
    // Rounding can leave the source a hair below 1. Without this the run would be a sliver that
    // uses up one of the two segments, and the rest would be lost.
    if (1.0f - source < kTiny) source = 0.0f;
    const float run = std::min(end - at, 1.0f - source);
    out[n++] = {at, run, source};
    at += run;
  }
  return n;
}

struct Piece {
  Rect source;
  Rect target;
};

// The pieces that show `clip` of a picture whose texture is shifted by `offset` (material offsets
// wrap around, so a scrolled picture is drawn in up to four pieces).
int picturePieces(Rect clip, Vec2 offset, Piece out[4]) {
  // A clip wholly outside the picture is clamped to equal edges and yields no pieces.
  const float x0 = clamp01(clip.x), y0 = clamp01(clip.y);
  const float x1 = clamp01(clip.x + clip.w), y1 = clamp01(clip.y + clip.h);
  if (x1 <= x0 || y1 <= y0) return 0;
  Segment xs[2], ys[2];
  const int nx = wrapSegments(x0, x1 - x0, offset.x, xs);
  const int ny = wrapSegments(y0, y1 - y0, offset.y, ys);
  int n = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      out[n++] = {{xs[i].source, ys[j].source, xs[i].length, ys[j].length},
                  {xs[i].at, ys[j].at, xs[i].length, ys[j].length}};
  return n;
}

// An object's world transform as rotation and scale: x scale is positive, a mirror shows as a
// negative y scale. Shear (rotated children of unevenly scaled parents) is not drawn.
struct Pose {
  float sx = 1.0f, sy = 1.0f, degrees = 0.0f;
};
Pose poseOf(const Affine2& m) {
  Pose p;
  // The length of the first column is the x scale, and the determinant divided by it is the signed
  // y scale. A mirror in x with a = -2, b = c = 0 and d = 3 gives sx 2, sy -3 and 180 degrees,
  // which is the same map.
  p.sx = std::hypot(m.a, m.b);
  // Guards the division below; the callers draw nothing for a zero scale.
  if (p.sx <= 0.0f) return {0.0f, 0.0f, 0.0f};
  p.sy = (m.a * m.d - m.b * m.c) / p.sx;
  p.degrees = std::atan2(m.b, m.a) * kRadToDeg;
  return p;
}

// The canvas transform that puts a rectangle centred on the origin at `centre` (pixels, y down),
// turned clockwise by `clockwiseDegrees` and mirrored as asked.
void placement(Vec2 centre, float clockwiseDegrees, bool mirrorX, bool mirrorY, float m[6]) {
  const float r = clockwiseDegrees / kRadToDeg;
  const float c = std::cos(r), s = std::sin(r);
  const float fx = mirrorX ? -1.0f : 1.0f, fy = mirrorY ? -1.0f : 1.0f;
  // The mirror signs scale whole columns, so the rectangle is flipped along its own axes first and
  // turned afterwards. As y points down, a positive angle turns clockwise.
  m[0] = c * fx;
  m[1] = s * fx;
  m[2] = -s * fy;
  m[3] = c * fy;
  m[4] = centre.x;
  m[5] = centre.y;
}

}  // namespace

// Rounds up to a step of an eighth of the power of two at or below the size, so sizes close
// together share one raster: 300 has the power 256 and step 32 and gives 320. The step is at least
// kMinSide, so 33 gives 64. The negated test also sends a NaN to the minimum.
int rasterSize(float pixels) {
  if (!(pixels > kMinSide)) return kMinSide;
  const int need = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
  int pow2 = 1;
  while (pow2 * 2 <= need) pow2 *= 2;
  const int step = std::max(kMinSide, pow2 / 8);
  return std::min(kMaxSide, (need + step - 1) / step * step);
}

// World to canvas pixels (y down) for this frame, taken from the camera.
struct WebDrawer::View {
  Vec2 origin;
  float ppu = 1.0f;
  Vec2 screen;
  const SpriteCatalog* catalog = nullptr;
  const Materials* materials = nullptr;

  // World y points up and canvas y down, hence the minus; z plays no part.
  Vec2 toPixels(Vec3 world) const { return {origin.x + world.x * ppu, origin.y - world.y * ppu}; }
  // Tests a circle around the centre. Callers pass half the diagonal, which covers the rectangle
  // at any rotation.
  bool offScreen(Vec2 centre, float radius) const {
    return centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > screen.x ||
           centre.y - radius > screen.y;
  }
};

void WebDrawer::push(DrawKind kind, int handle, Rect source, float w, float h, const float m[6],
                     Color c) {
  // The order here is the layout of a command: kind, handle, source rectangle, size, transform,
  // then alpha ahead of red, green and blue. A new value needs a larger kDrawStride, which sizes
  // both this array and the insert.
  const float values[kDrawStride] = {static_cast<float>(kind),
                                     static_cast<float>(handle),
                                     source.x,
                                     source.y,
                                     source.w,
                                     source.h,
                                     w,
                                     h,
                                     m[0],
                                     m[1],
                                     m[2],
                                     m[3],
                                     m[4],
                                     m[5],
                                     clamp01(c.a),
                                     clamp01(c.r),
                                     clamp01(c.g),
                                     clamp01(c.b)};
  commands_.insert(commands_.end(), values, values + kDrawStride);
}

void WebDrawer::markBroken(Entry& entry, const std::string& problem) {
  entry.broken = true;
  Reports::of(*engine_).report(
      engine_->log(), "picture " + entry.path,
      "sprite picture \"" + entry.path + "\": " + problem + "; drawing a placeholder");
}

void WebDrawer::takeFailures() {
  // Empties the whole queue of failures. Several sprite names may share one file, so the search
  // goes on through all entries after a match.
  for (std::string path = takePictureFailure(); !path.empty(); path = takePictureFailure()) {
    for (auto& [name, entry] : entries_)
      if (entry.path == path && !entry.broken) markBroken(entry, "the browser cannot draw the SVG");
  }
}

int WebDrawer::pending() const {
  return pendingPictures();
}

// The key holds the sprite's name only, so of several objects using it the first one met is named
// in the log.
void WebDrawer::reportUnknown(const std::string& sprite, const std::string& object) {
  Reports::of(*engine_).report(engine_->log(), "sprite " + sprite,
                               "sprite \"" + sprite + "\" of \"" + object +
                                   "\" has no picture in the sprite catalogue; drawing a "
                                   "placeholder");
}

int WebDrawer::picture(const SpriteCatalog& catalog, const SpriteInfo& info, float pixelW,
                       float pixelH) {
  Entry& entry = entries_[info.name];
  // The file is looked for on the first request alone; after that the entry's flags answer.
  if (!entry.read) {
    entry.read = true;
    entry.path = (std::filesystem::path(catalog.folder) / info.file).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(entry.path, ec))
      markBroken(entry, "the file cannot be read");
  }
  if (entry.broken) return -1;
  // Without the cap, a sprite wider than kMaxSide would find no kept size large enough and would
  // ask for a new raster at every draw.
  const float need =
      std::min(static_cast<float>(kMaxSide), std::max(std::fabs(pixelW), std::fabs(pixelH)));
  // The sizes are in ascending order, so the first one not below the need is the closest. It is
  // used up to twice the need: for a need of 100, a side of 256 is too large and a new 128 is
  // made. The smallest side is exempt, because rasterSize would give nothing smaller.
  for (const Sized& s : entry.sizes) {
    const auto side = static_cast<float>(s.side);
    if (side < need) continue;
    if (side <= 2.0f * need || s.side == kMinSide) return s.handle;
    break;
  }
  const int side = rasterSize(need);
  const float aspect = info.size.x / info.size.y;
  // The side is the picture's longer one and the other follows its proportions, at least one
  // pixel: a 4 by 1 picture at side 256 becomes 256 by 64.
  const int w = aspect >= 1.0f ? side : std::max(1, static_cast<int>(std::lround(side * aspect)));
  const int h = aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(side / aspect))) : side;
  const int handle = pictureHandle(entry.path, w, h);
  // Inserting in place keeps the ascending order that the search above relies on.
  auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), side,
                             [](const Sized& e, int s) { return e.side < s; });
  entry.sizes.insert(at, Sized{side, handle});
  return handle;
}

void WebDrawer::draw(bool present) {
  drawn_ = 0;
  commands_.clear();
  // Comes before the items, so a picture that has failed is already drawn as a placeholder in this
  // frame.
  takeFailures();
  const float noMatrix[6] = {1, 0, 0, 1, 0, 0};
  Camera* camera = Camera::main(*engine_);
  const Color bg = camera ? camera->background : Color{0.2f, 0.2f, 0.2f, 1.0f};
  // The clear goes first, under everything else, and is opaque whatever alpha the camera's
  // background has.
  push(DrawKind::Clear, 0, {}, 0, 0, noMatrix, {bg.r, bg.g, bg.b, 1.0f});
  if (!camera) {
    Reports::of(*engine_).report(
        engine_->log(), "no camera " + engine_->sceneName(),
        "scene \"" + engine_->sceneName() + "\" has no camera; nothing drawn");
    drawCommands(commands_.data(), static_cast<int>(commands_.size()));
    return;
  }
  View view;
  view.screen = engine_->screenSize();
  view.ppu = camera->pixelsPerUnit();
  const Vec3 o = camera->worldToScreen({0.0f, 0.0f, 0.0f});
  // The camera's y counts from the bottom: on a canvas 600 high, a world origin at 200 from the
  // bottom lies at 400 from the top.
  view.origin = {o.x, view.screen.y - o.y};
  // Either service may be absent. Without a catalogue named sprites become placeholders; without
  // materials pictures are not shifted.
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
  // With present false the list and the count are still made, but nothing is sent.
  if (present) drawCommands(commands_.data(), static_cast<int>(commands_.size()));
}

void WebDrawer::drawSprite(const View& view, const Sprite& sprite, const Rect* clip) {
  if (sprite.sprite.empty() || !(sprite.color.a > 0.0f)) return;
  const GameObject& object = sprite.gameObject();
  const Affine2 world = object.localToWorld();
  const Pose pose = poseOf(world);
  if (pose.sx == 0.0f || pose.sy == 0.0f) return;

  const SpriteCatalog* catalog = view.catalog;
  const SpriteInfo* info = catalog ? catalog->find(sprite.sprite) : nullptr;
  if (!info) reportUnknown(sprite.sprite, object.name());

  // A sprite without catalogue data is still placed, as a centred 1 by 1 unit box.
  const Vec2 size = info ? info->size : Vec2{1.0f, 1.0f};
  const Vec2 pivot = info ? info->pivot : Vec2{0.5f, 0.5f};
  // Mirrors the pivot along with the picture, so the object's position stays on the same spot of
  // it. With pivot 0.25 and width 4 the box runs from -1 to 3, and flipped from -3 to 1.
  const float pivotX = sprite.flipX ? 1.0f - pivot.x : pivot.x;
  const Rect bounds{-pivotX * size.x, -pivot.y * size.y, size.x, size.y};
  const float sx = pose.sx * view.ppu;
  // The sign is taken off here because a size must be positive; the mirror reaches the canvas
  // through mirrorY.
  const float sy = std::fabs(pose.sy) * view.ppu;
  const float pixelW = bounds.w * sx, pixelH = bounds.h * sy;
  const Vec2 centre =
      view.toPixels(world.apply({bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f, 0.0f}));
  // Must stay ahead of picture(), so that sprites out of view cause no rasterising.
  if (view.offScreen(centre, 0.5f * std::hypot(pixelW, pixelH))) return;

  const int handle = catalog && info ? picture(*catalog, *info, pixelW, pixelH) : -1;
  Vec2 offset;
  if (handle >= 0 && view.materials) offset = view.materials->offset(sprite.materialName());
  Piece pieces[4];
  const int count = picturePieces(clip ? *clip : Rect{0.0f, 0.0f, 1.0f, 1.0f}, offset, pieces);
  const bool mirrorY = pose.sy < 0.0f;
  for (int i = 0; i < count; ++i) {
    const Rect& s = pieces[i].source;
    Rect t = pieces[i].target;
    // Moves the piece to the other side of the box: one from 0 to 0.25 goes to 0.75. Its source
    // stays as it is, since placement mirrors the contents of each piece.
    if (sprite.flipX) t.x = 1.0f - t.x - t.w;
    const float lw = t.w * bounds.w, lh = t.h * bounds.h;
    // Each piece is placed by its own centre through the world transform, so the pieces stay
    // joined when the object is turned.
    const Vec2 c = view.toPixels(world.apply(
        {bounds.x + t.x * bounds.w + lw * 0.5f, bounds.y + t.y * bounds.h + lh * 0.5f, 0.0f}));
    float m[6];
    // World angles run counter-clockwise and placement wants clockwise ones, hence the minus.
    placement(c, -pose.degrees, sprite.flipX, mirrorY, m);
    // Source rows from the top of the picture.
    push(DrawKind::Picture, handle, {s.x, 1.0f - s.y - s.h, s.w, s.h}, lw * sx, lh * sy, m,
         sprite.color);
  }
  ++drawn_;
}

void WebDrawer::drawText(const View& view, const TextMesh& text) {
  if (text.text.empty() || !(text.color.a > 0.0f)) return;
  const Affine2 world = text.gameObject().localToWorld();
  const Pose pose = poseOf(world);
  if (pose.sx == 0.0f || pose.sy == 0.0f) return;
  const float sx = pose.sx * view.ppu;
  const float sy = std::fabs(pose.sy) * view.ppu;
  const int align = text.anchor == TextMesh::Anchor::Left    ? 0
                    : text.anchor == TextMesh::Anchor::Right ? 2
                                                             : 1;
  const float linePixels = text.characterSize * sy;
  if (!(linePixels >= 1.0f)) return;
  const int line = std::min(kMaxLinePixels, static_cast<int>(std::lround(linePixels)));
  const float wrapPixels = text.maxWidth * sx;
  // A wrap of 0 stands for no maximum width, so a narrow but positive width is raised to 1 to keep
  // it from turning into that.
  const int wrap = wrapPixels > 0.0f ? std::max(1, static_cast<int>(std::lround(wrapPixels))) : 0;
  const auto channel = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); };
  // The colour is rounded to 8 bits a channel, so 1, 0.5, 0 becomes 0xff8000. Alpha is left out
  // and applied when drawing, so a fading text keeps using one picture.
  const int rgb =
      (channel(text.color.r) << 16) | (channel(text.color.g) << 8) | channel(text.color.b);
  const std::string& shown = shownText(*engine_, text.text);
  // Uses the text as shown, not the component's own, so a different result from shownText gets its
  // own picture.
  const TextKey key{shown, line, wrap, align, text.bold, rgb};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    if (texts_.size() >= kMaxTexts) {
      texts_.clear();
      clearTexts();
    }
    TextSize size;
    TextEntry e;
    e.handle = textHandle(shown, line, wrap, align, text.bold, clamp01(text.color.r),
                          clamp01(text.color.g), clamp01(text.color.b), size);
    e.width = size.width;
    e.height = size.height;
    e.linePixels = size.linePixels;
    it = texts_.emplace(key, e).first;
  }
  const TextEntry& picture = it->second;
  // An entry that could not be made stays in the table, so the same text is not asked for again on
  // the next draw.
  if (picture.handle < 0 || picture.linePixels <= 0) return;

  // The text's lines are whole pixels high; scale it to the exact size asked for.
  const float k = linePixels / static_cast<float>(picture.linePixels);
  const float w = static_cast<float>(picture.width) * k;
  const float h = static_cast<float>(picture.height) * k;
  // Dividing by sx turns pixels back into local units, as world.apply scales them again. A
  // left-anchored text 200 pixels wide at 50 pixels a unit has its centre 2 units to the right of
  // the object.
  const float halfLocal = w * 0.5f / sx;
  const float dx = align == 0 ? halfLocal : align == 2 ? -halfLocal : 0.0f;
  const Vec2 c = view.toPixels(world.apply({dx, 0.0f, 0.0f}));
  if (view.offScreen(c, 0.5f * std::hypot(w, h))) return;
  float m[6];
  placement(c, -pose.degrees, false, pose.sy < 0.0f, m);
  // White, because the picture already has the text's colour; only the alpha is still to be
  // applied.
  push(DrawKind::Text, picture.handle, {0.0f, 0.0f, 1.0f, 1.0f}, w, h, m,
       {1.0f, 1.0f, 1.0f, text.color.a});
  ++drawn_;
}

void WebDrawer::drawParticles(const View& view, const ParticleEmitter& emitter) {
  const SpriteCatalog* catalog = view.catalog;
  const SpriteInfo* info =
      !emitter.sprite.empty() && catalog ? catalog->find(emitter.sprite) : nullptr;
  if (!emitter.sprite.empty() && !info) reportUnknown(emitter.sprite, emitter.gameObject().name());
  const float aspect = info ? info->size.y / info->size.x : 1.0f;
  for (const Particle& p : emitter.particles()) {
    if (!(p.color.a > 0.0f) || !(p.size > 0.0f)) continue;
    // A particle's size is its width in world units; the height follows the picture's proportions.
    const float w = p.size * view.ppu, h = w * aspect;
    // Positions are used as world coordinates; the emitter's own transform is not applied.
    const Vec2 c = view.toPixels(p.position);
    if (view.offScreen(c, 0.5f * std::hypot(w, h))) continue;
    float m[6];
    placement(c, -p.rotation, false, false, m);
    // Three cases: a known picture, a plain square for an emitter that names no sprite, and the
    // placeholder for a name the catalogue lacks.
    if (info) {
      push(DrawKind::Picture, picture(*catalog, *info, w, h), {0.0f, 0.0f, 1.0f, 1.0f}, w, h, m,
           p.color);
    } else if (emitter.sprite.empty()) {
      push(DrawKind::Square, 0, {0.0f, 0.0f, 1.0f, 1.0f}, w, h, m, p.color);
    } else {
      push(DrawKind::Picture, -1, {0.0f, 0.0f, 1.0f, 1.0f}, w, h, m, p.color);
    }
  }
  ++drawn_;
}

}  // namespace bake::web
