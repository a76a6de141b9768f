/*
 * Turns the engine's frame into SDL texture copies. draw() passes this object to drawScene as its
 * hooks: sprite() picks and tints a picture that spritePiece() then cuts pieces from,
 * measureText() leaves the texture that text() paints, and particle() picks and paints in one go.
 * Their copies go through copy(), which draws at once or, while holdCopies_ is on, stores them in
 * held_. drawHeld() then finds the rows hidden by later opaque copies and issues what is left in
 * the same order.
 */
#include "frontend/sdl/scene_drawer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/services/translations.hpp"

namespace bake {

namespace {

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5, which becomes 128.
Uint8 channel(float v) {
  return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

void tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

// A picture with no transparent pixel, not faded, is copied without blending: the same pixels,
// and less work per pixel for a software OpenGL driver (a background covers the whole screen).
void tint(const Picture& p, Color c) {
  tint(p.texture, c);
  // The fade is tested after rounding, so an alpha of 0.999 (254.7, rounded to 255) still counts
  // as not faded.
  const bool blend = !p.opaque || channel(c.a) < 255;
  SDL_SetTextureBlendMode(p.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SDL_RendererFlip flipOf(const ScreenPlace& place) {
  return static_cast<SDL_RendererFlip>((place.mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                       (place.mirrorY ? SDL_FLIP_VERTICAL : 0));
}

// SDL wants the top-left corner where the place has the centre: centre 100 with width 40 starts at
// 80.
SDL_FRect targetOf(const ScreenPlace& place) {
  return {place.centre.x - place.width * 0.5f, place.centre.y - place.height * 0.5f, place.width,
          place.height};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(&engine), pictures_(renderer, engine), texts_(renderer, engine) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::setProgressive(bool on) {
  pictures_.setProgressive(on);
  setLeaveOutHidden(on);
}

void SceneDrawer::setLeaveOutHidden(bool on) {
  // SDL's software renderer recomputes a scaled copy's source for the part a clip leaves, which
  // can move its pixels: it draws every copy whole.
  holdCopies_ = on && !isSoftwareRenderer(renderer_);
}

void SceneDrawer::draw() {
  pictures_.beginFrame(firstFrame_ ? kFirstFrameBudgetMs : kFrameBudgetMs);
  firstFrame_ = false;
  // Must be emptied before drawScene runs, because copy() appends to it during the walk.
  held_.clear();
  drawn_ = drawScene(*engine_, items_, *this).items;
  if (holdCopies_) drawHeld();
}

// Two passes: the first notes the rows each held copy touches and the rows it covers, the second
// issues the rows that visibleRows leaves. Both follow the order of held_, so what was drawn later
// still lands on top.
void SceneDrawer::drawHeld() {
  const Vec2 screen = engine_->screenSize();
  const float width = screen.x;
  const int rows = static_cast<int>(std::lround(screen.y));
  heldRows_.clear();
  heldCovers_.clear();
  for (const Held& h : held_) {
    const SDL_FRect& t = h.call.target;
    // The rows the copy touches, turned or not, with a row to spare either side.
    const double turn = h.call.angle * 3.14159265358979323846 / 180.0;
    // Half the height of the turned rectangle's bounding box: 100 x 20 turned by 90 degrees gives
    // 50, and upright gives 10.
    const double halfHeight =
        0.5 * (std::fabs(t.w * std::sin(turn)) + std::fabs(t.h * std::cos(turn)));
    const double middle = t.y + 0.5 * t.h;
    // The bottom row is exclusive. A middle of 100 with a half height of 10 gives rows 89 to 111.
    heldRows_.push_back({static_cast<int>(std::floor(middle - halfHeight)) - 1,
                         static_cast<int>(std::ceil(middle + halfHeight)) + 1});
    // A narrower copy leaves pixels beside it in view, so it can't hide whole rows and is given an
    // empty cover.
    const bool acrossScreen = t.x <= 0.0f && t.x + t.w >= width;
    heldCovers_.push_back(acrossScreen ? h.own : RowSpan{});
  }
  visibleRows(heldRows_, heldCovers_, rows, shownRows_);
  hiddenCopies_ = 0;
  for (std::size_t i = 0; i < held_.size(); ++i) {
    const Held& h = held_[i];
    const std::vector<RowSpan>& shown = shownRows_[i];
    // Cut to the screen before the comparison, so a copy that merely hangs over the top or bottom
    // edge doesn't count as clipped.
    const RowSpan whole{std::max(heldRows_[i].top, 0), std::min(heldRows_[i].bottom, rows)};
    const bool clipped =
        !(shown.size() == 1 && shown[0].top == whole.top && shown[0].bottom == whole.bottom);
    const bool blends = h.blend == SDL_BLENDMODE_BLEND;
    // A copy with no shown rows is counted here too; the loop below then issues nothing for it.
    if (clipped) ++hiddenCopies_;
    if (!clipped && (!blends || h.own.empty())) {
      issue(h, {}, blends);
      continue;
    }
    for (const RowSpan& s : shown) {
      // Within the copy's own opaque rows blending changes nothing: those rows go without it.
      if (!blends || h.own.empty() || h.own.bottom <= s.top || h.own.top >= s.bottom) {
        issue(h, s, blends);
        continue;
      }
      // Splits the span in up to three: shown rows 0 to 720 with own rows 100 to 600 are drawn
      // blended from 0 to 100, unblended from 100 to 600 and blended from 600 to 720.
      const RowSpan solid{std::max(s.top, h.own.top), std::min(s.bottom, h.own.bottom)};
      if (s.top < solid.top) issue(h, {s.top, solid.top}, true);
      issue(h, solid, false);
      if (solid.bottom < s.bottom) issue(h, {solid.bottom, s.bottom}, true);
    }
  }
  // The clip is renderer state and would otherwise carry over to whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneDrawer::issue(const Held& h, RowSpan clip, bool blend) {
  const DrawCall& c = h.call;
  // An empty span means no clip at all, not nothing to draw, so callers must leave out empty
  // pieces themselves.
  if (clip.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    const SDL_Rect rect{0, clip.top, static_cast<int>(std::lround(engine_->screenSize().x)),
                        clip.bottom - clip.top};
    SDL_RenderSetClipRect(renderer_, &rect);
  }
  // Tint and blend mode belong to the texture, and several held copies may share one texture with
  // different colours, so they are set again before every copy.
  SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(c.texture, c.a);
  SDL_SetTextureBlendMode(c.texture, blend ? h.blend : SDL_BLENDMODE_NONE);
  SDL_RenderCopyExF(renderer_, c.texture, c.wholeTexture ? nullptr : &c.source, &c.target, c.angle,
                    nullptr, c.flip);
}

// Runs at once even while copies are held back, so it comes before all of them on the screen.
void SceneDrawer::clear(Color background) {
  SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g),
                         channel(background.b), 255);
  SDL_RenderClear(renderer_);
}

void SceneDrawer::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                       double angle, SDL_RendererFlip flip, RowSpan opaque) {
  if (!holdCopies_) SDL_RenderCopyExF(renderer_, texture, source, &target, angle, nullptr, flip);
  if (!recorded_ && !holdCopies_) return;
  DrawCall call;
  call.texture = texture;
  call.wholeTexture = source == nullptr;
  if (source) call.source = *source;
  call.target = target;
  call.angle = angle;
  call.flip = flip;
  // Reads back the tint that the caller has just put on the texture; a held copy needs its own
  // record because a later item may change it.
  SDL_GetTextureColorMod(texture, &call.r, &call.g, &call.b);
  SDL_GetTextureAlphaMod(texture, &call.a);
  if (recorded_) recorded_->push_back(call);
  if (!holdCopies_) return;
  Held h;
  h.call = call;
  SDL_GetTextureBlendMode(texture, &h.blend);
  // Only an upright copy, not faded, painted over what is under it, hides it.
  const bool upright = std::fabs(angle) < 1e-3;
  if (upright && call.a == 255 && !opaque.empty() &&
      (h.blend == SDL_BLENDMODE_BLEND || h.blend == SDL_BLENDMODE_NONE)) {
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &textureHeight);
    // Without a source rectangle the whole texture is copied, so its rows run from 0 to the
    // texture's height.
    const float sourceTop = source ? static_cast<float>(source->y) : 0.0f;
    const float sourceHeight = static_cast<float>(source ? source->h : textureHeight);
    h.own = opaqueScreenRows(target.y, target.h, sourceTop, sourceHeight, opaque.top, opaque.bottom,
                             (flip & SDL_FLIP_VERTICAL) != 0);
  }
  held_.push_back(h);
}

// Holds for one sprite only: the next sprite() call uses it and clears it, even when that call
// finds no picture.
void SceneDrawer::visiblePart(const Rect* part) {
  visible_.reset();
  if (part) visible_ = *part;
}

// Leaves the chosen picture in sprite_ for the spritePiece() calls that follow. A placeholder
// reports that it doesn't scroll, and false means there is no texture to draw.
bool SceneDrawer::sprite(const SpriteCatalog* catalog, const SpriteInfo* info, float pixelWidth,
                         float pixelHeight, Color color, bool& scrolls) {
  sprite_ =
      info ? pictures_.get(*catalog, info, pixelWidth, pixelHeight, visible_ ? &*visible_ : nullptr)
           : pictures_.placeholder();
  visible_.reset();
  if (!sprite_.texture) return false;
  scrolls = !sprite_.placeholder;
  tint(sprite_, color);
  return true;
}

void SceneDrawer::spritePiece(Rect s, const ScreenPlace& place, Color) {
  const float tw = static_cast<float>(sprite_.width), th = static_cast<float>(sprite_.height);
  const int left = static_cast<int>(std::lround(s.x * tw));
  const int right = static_cast<int>(std::lround((s.x + s.w) * tw));
  // The source rectangle has y going up while texture rows go down: y 0 and height 0.25 of a
  // 100-row picture become rows 75 to 100.
  const int top = static_cast<int>(std::lround((1.0f - s.y - s.h) * th));
  const int bottom = static_cast<int>(std::lround((1.0f - s.y) * th));
  if (right <= left || bottom <= top) return;
  // A texture that holds a part of the picture (the window, an upright sprite larger than the
  // screen): what lies outside the part is off the screen, and the copy is cut to the part.
  const SDL_Rect& part = sprite_.part;
  const int l = std::max(left, part.x), r = std::min(right, part.x + part.w);
  const int t = std::max(top, part.y), b = std::min(bottom, part.y + part.h);
  if (r <= l || b <= t) return;
  SDL_FRect target = targetOf(place);
  // Shrinks the target by the share cut off. If 200 columns are drawn 100 wide and the part starts
  // at column 50, x moves by 25 and the width becomes 75. Mirrored, the cut is on the other side
  // of the screen, so x stays and only the width changes.
  if (l != left || r != right) {
    const float k = target.w / static_cast<float>(right - left);
    target.x += static_cast<float>(place.mirrorX ? right - r : l - left) * k;
    target.w = static_cast<float>(r - l) * k;
  }
  if (t != top || b != bottom) {
    const float k = target.h / static_cast<float>(bottom - top);
    target.y += static_cast<float>(place.mirrorY ? bottom - b : t - top) * k;
    target.h = static_cast<float>(b - t) * k;
  }
  // The texture's first pixel is the part's corner, so the source is counted from there.
  const SDL_Rect src{l - part.x, t - part.y, r - l, b - t};
  copy(sprite_.texture, &src, target, static_cast<double>(place.degrees), flipOf(place),
       {sprite_.opaqueTop, sprite_.opaqueBottom});
}

// Must come before text(), which paints the texture left in text_. Without a picture, text_ stays
// null and the extent is empty.
TextExtent SceneDrawer::measureText(const TextMesh& text, float linePixels, float wrapPixels) {
  text_ = nullptr;
  const TextAlign align = text.anchor == TextMesh::Anchor::Left    ? TextAlign::Left
                          : text.anchor == TextMesh::Anchor::Right ? TextAlign::Right
                                                                   : TextAlign::Center;
  const TextPicture picture =
      texts_.get(shownText(*engine_, text.text), linePixels, wrapPixels, align, text.bold);
  if (!picture.texture) return {};
  text_ = picture.texture;
  return {picture.width, picture.height, picture.linePixels};
}

void SceneDrawer::text(const ScreenPlace& place, Color color) {
  tint(text_, color);
  copy(text_, nullptr, targetOf(place), static_cast<double>(place.degrees), flipOf(place));
}

// With a sprite its picture is used, without one a plain particle is a tinted white picture, and
// otherwise the placeholder is drawn. No opaque rows are passed on, so a particle never hides the
// copies under it.
void SceneDrawer::particle(const SpriteCatalog* catalog, const SpriteInfo* info, bool plain,
                           const ScreenPlace& place, Color color) {
  const Picture picture = info    ? pictures_.get(*catalog, info, place.width, place.height)
                          : plain ? pictures_.white()
                                  : pictures_.placeholder();
  if (!picture.texture) return;
  tint(picture, color);
  copy(picture.texture, nullptr, targetOf(place), static_cast<double>(place.degrees),
       SDL_FLIP_NONE);
}

}  // namespace bake
