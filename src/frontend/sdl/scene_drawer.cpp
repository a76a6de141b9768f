#include "frontend/sdl/scene_drawer.hpp"

#include <cmath>

#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/services/translations.hpp"

namespace bake {

namespace {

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
  const bool blend = !p.opaque || channel(c.a) < 255;
  SDL_SetTextureBlendMode(p.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SDL_RendererFlip flipOf(const ScreenPlace& place) {
  return static_cast<SDL_RendererFlip>((place.mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                       (place.mirrorY ? SDL_FLIP_VERTICAL : 0));
}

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
}

void SceneDrawer::draw() {
  pictures_.beginFrame(firstFrame_ ? kFirstFrameBudgetMs : kFrameBudgetMs);
  firstFrame_ = false;
  drawn_ = drawScene(*engine_, items_, *this).items;
}

void SceneDrawer::clear(Color background) {
  SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g),
                         channel(background.b), 255);
  SDL_RenderClear(renderer_);
}

void SceneDrawer::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                       double angle, SDL_RendererFlip flip) {
  SDL_RenderCopyExF(renderer_, texture, source, &target, angle, nullptr, flip);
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

bool SceneDrawer::sprite(const SpriteCatalog* catalog, const SpriteInfo* info, float pixelWidth,
                         float pixelHeight, Color color, bool& scrolls) {
  sprite_ = info ? pictures_.get(*catalog, info, pixelWidth, pixelHeight) : pictures_.placeholder();
  if (!sprite_.texture) return false;
  scrolls = !sprite_.placeholder;
  tint(sprite_, color);
  return true;
}

void SceneDrawer::spritePiece(Rect s, const ScreenPlace& place, Color) {
  const float tw = static_cast<float>(sprite_.width), th = static_cast<float>(sprite_.height);
  const int left = static_cast<int>(std::lround(s.x * tw));
  const int right = static_cast<int>(std::lround((s.x + s.w) * tw));
  const int top = static_cast<int>(std::lround((1.0f - s.y - s.h) * th));
  const int bottom = static_cast<int>(std::lround((1.0f - s.y) * th));
  if (right <= left || bottom <= top) return;
  const SDL_Rect src{left, top, right - left, bottom - top};
  copy(sprite_.texture, &src, targetOf(place), static_cast<double>(place.degrees), flipOf(place));
}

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
