/*
 * Records a frame as a flat float array and caches the browser's handles for pictures and texts
 * between frames. draw() empties the array, collects decoding failures, then runs drawScene, which
 * calls back into the private hooks; each hook that draws appends commands through push. sprite
 * and measureText leave the current handle in sprite_ and text_, which spritePiece and text then
 * use, so those calls must come in that order.
 */
#include "frontend/web/web_drawer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "frontend/web/web_bridge.hpp"
#include "platform/render/problem_reports.hpp"
#include "platform/render/raster_size.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/services/translations.hpp"

namespace bake::web {

namespace {

constexpr int kMaxLinePixels = 1024;
constexpr std::size_t kMaxTexts = 512;  // a run that shows this many texts starts afresh

// The canvas transform that puts a rectangle centred on the origin at `centre` (pixels, y down),
// turned clockwise by `clockwiseDegrees` and mirrored as asked.
void placement(Vec2 centre, float clockwiseDegrees, bool mirrorX, bool mirrorY, float m[6]) {
  const float r = clockwiseDegrees / kRadToDeg;
  const float c = std::cos(r), s = std::sin(r);
  const float fx = mirrorX ? -1.0f : 1.0f, fy = mirrorY ? -1.0f : 1.0f;
  // The mirror acts on the rectangle's own axes before the turn, so it flips the sign of a whole
  // column. At 90 degrees without mirroring the first four values are 0, 1, -1, 0: the rectangle's
  // right side points down the screen.
  m[0] = c * fx;
  m[1] = s * fx;
  m[2] = -s * fy;
  m[3] = c * fy;
  m[4] = centre.x;
  m[5] = centre.y;
}

}  // namespace

void WebDrawer::push(DrawKind kind, int handle, Rect source, float w, float h, const float m[6],
                     Color c) {
  // The page reads these by position, so the order and kDrawStride have to change together with
  // its code. Alpha comes before red, green and blue.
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

void WebDrawer::push(DrawKind kind, int handle, Rect source, const ScreenPlace& place, Color c) {
  float m[6];
  placement(place.centre, place.degrees, place.mirrorX, place.mirrorY, m);
  push(kind, handle, source, place.width, place.height, m, c);
}

// Nothing resets the flag, so from here on picture() answers -1 for this entry and the browser is
// not asked again.
void WebDrawer::markBroken(Entry& entry, const std::string& problem) {
  entry.broken = true;
  ProblemReports::of(*engine_).report(
      engine_->log(), "picture " + entry.path,
      "sprite picture \"" + entry.path + "\": " + problem + "; drawing a placeholder");
}

// Each call takes one failed path until an empty one ends the loop. Entries are keyed by sprite
// name and several sprites may share a file, so the search goes on after a match and marks them
// all.
void WebDrawer::takeFailures() {
  for (std::string path = takePictureFailure(); !path.empty(); path = takePictureFailure()) {
    for (auto& [name, entry] : entries_)
      if (entry.path == path && !entry.broken) markBroken(entry, "the browser cannot draw the SVG");
  }
}

int WebDrawer::pending() const {
  return pendingPictures();
}

int WebDrawer::picture(const SpriteCatalog& catalog, const SpriteInfo& info, float pixelW,
                       float pixelH) {
  // The first use of a name creates its entry. The path is built and checked only then; later
  // frames rely on `read` and `broken`.
  Entry& entry = entries_[info.name];
  if (!entry.read) {
    entry.read = true;
    entry.path = (std::filesystem::path(catalog.folder) / info.file).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(entry.path, ec))
      markBroken(entry, "the file cannot be read");
  }
  if (entry.broken) return -1;
  const float need = rasterNeed(pixelW, pixelH);
  // A raster already made is reused when it serves the size needed; otherwise a new one is
  // requested below and kept beside the others.
  if (const Sized* s = servingRaster(entry.sizes, need)) return s->handle;
  const int side = rasterSize(need);
  const float aspect = info.size.x / info.size.y;
  // The longer side gets `side` pixels and the other follows the aspect: with side 256, a 4 by 1
  // sprite becomes 256 by 64. The minimum of 1 keeps a very thin picture from rounding to nothing.
  const int w = aspect >= 1.0f ? side : std::max(1, static_cast<int>(std::lround(side * aspect)));
  const int h = aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(side / aspect))) : side;
  const int handle = pictureHandle(entry.path, w, h);
  // Inserting at the lower bound keeps the list ascending: 128 goes between 64 and 256.
  auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), side,
                             [](const Sized& e, int s) { return e.side < s; });
  entry.sizes.insert(at, Sized{side, handle});
  return handle;
}

void WebDrawer::draw(bool present) {
  commands_.clear();
  // Runs before the walk, so a picture that has just failed is already a placeholder in this
  // frame.
  takeFailures();
  const SceneDrawn drawn = drawScene(*engine_, items_, *this);
  drawn_ = drawn.items;
  // A scene with no camera shows its clear colour even between the frames of a fast script.
  if (present || !drawn.camera) drawCommands(commands_.data(), static_cast<int>(commands_.size()));
}

void WebDrawer::clear(Color background) {
  const float noMatrix[6] = {1, 0, 0, 1, 0, 0};
  // The background's own alpha is ignored and the clear is opaque. The identity matrix only fills
  // the command's slots.
  push(DrawKind::Clear, 0, {}, 0, 0, noMatrix, {background.r, background.g, background.b, 1.0f});
}

bool WebDrawer::sprite(const SpriteCatalog* catalog, const SpriteInfo* info, float pixelWidth,
                       float pixelHeight, Color, bool& scrolls) {
  // Kept for the spritePiece calls that follow. With -1 the pieces are still pushed, as
  // placeholders.
  sprite_ = info ? picture(*catalog, *info, pixelWidth, pixelHeight) : -1;
  scrolls = sprite_ >= 0;
  return true;
}

// The piece's y counts from the bottom and the page's from the top: the bottom quarter, y 0 and
// height 0.25, starts at 1 - 0 - 0.25 = 0.75.
void WebDrawer::spritePiece(Rect s, const ScreenPlace& place, Color color) {
  // Source rows from the top of the picture.
  push(DrawKind::Picture, sprite_, {s.x, 1.0f - s.y - s.h, s.w, s.h}, place, color);
}

TextExtent WebDrawer::measureText(const TextMesh& text, float linePixels, float wrapPixels) {
  // Reset first, so that an early return does not leave the previous text's handle behind.
  text_ = -1;
  // Written as a negation so that NaN is turned away too.
  if (!(linePixels >= 1.0f)) return {};
  const int align = text.anchor == TextMesh::Anchor::Left    ? 0
                    : text.anchor == TextMesh::Anchor::Right ? 2
                                                             : 1;
  const int line = std::min(kMaxLinePixels, static_cast<int>(std::lround(linePixels)));
  // 0 tells the page not to wrap, so a small positive width such as 0.3 is raised to 1 rather than
  // rounded to 0.
  const int wrap = wrapPixels > 0.0f ? std::max(1, static_cast<int>(std::lround(wrapPixels))) : 0;
  const auto channel = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); };
  // Packs the colour into one int for the key: 1, 0.5, 0 gives 0xFF8000. Alpha is left out, so a
  // fading text keeps using one picture.
  const int rgb =
      (channel(text.color.r) << 16) | (channel(text.color.g) << 8) | channel(text.color.b);
  const std::string& shown = shownText(*engine_, text.text);
  const TextKey key{shown, line, wrap, align, text.bold, rgb};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    if (texts_.size() >= kMaxTexts) {
      // Both caches are emptied together, so the map keeps no handle to a text the page has
      // forgotten.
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
    // A handle of -1 is stored too, so a text with nothing to draw is not asked for again.
    it = texts_.emplace(key, e).first;
  }
  const TextEntry& picture = it->second;
  if (picture.handle < 0) return {};
  text_ = picture.handle;
  return {picture.width, picture.height, picture.linePixels};
}

void WebDrawer::text(const ScreenPlace& place, Color color) {
  // The picture already carries the text's colour; white leaves it unchanged and only the alpha is
  // applied.
  push(DrawKind::Text, text_, {0.0f, 0.0f, 1.0f, 1.0f}, place, {1.0f, 1.0f, 1.0f, color.a});
}

// A sprite's particle uses its picture, a plain one a coloured square, and one whose sprite is not
// found the placeholder handle -1.
void WebDrawer::particle(const SpriteCatalog* catalog, const SpriteInfo* info, bool plain,
                         const ScreenPlace& place, Color color) {
  const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
  if (info)
    push(DrawKind::Picture, picture(*catalog, *info, place.width, place.height), whole, place,
         color);
  else if (plain)
    push(DrawKind::Square, 0, whole, place, color);
  else
    push(DrawKind::Picture, -1, whole, place, color);
}

}  // namespace bake::web
