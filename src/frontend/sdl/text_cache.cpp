#include "frontend/sdl/text_cache.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/font_finder.hpp"
#include "platform/render/problem_reports.hpp"

namespace bake {

namespace {
constexpr int kProbePoints = 64;  // the size at which a face's line height is measured
constexpr int kMaxLinePixels = 1024;
constexpr std::size_t kMaxEntries = 512;  // a run that shows this many texts starts afresh
}  // namespace

TextCache::Face& TextCache::face(bool bold) {
  Face& f = faces_[bold ? 1 : 0];
  if (f.looked) return f;
  f.looked = true;
  const FontChoice choice = findGameFont(bold);
  if (choice.file.empty()) {
    report("font", "no font for text: " + choice.error);
    return f;
  }
  FontPtr probe(TTF_OpenFont(choice.file.c_str(), kProbePoints));
  if (!probe) {
    report("font " + choice.file,
           "font \"" + choice.file + "\" cannot be opened: " + TTF_GetError());
    return f;
  }
  f.file = choice.file;
  f.family = choice.family;
  f.lineSkipPerPoint = static_cast<float>(TTF_FontLineSkip(probe.get())) / kProbePoints;
  f.sizes.emplace(kProbePoints, std::move(probe));
  return f;
}

TTF_Font* TextCache::font(Face& f, int points) {
  auto it = f.sizes.find(points);
  if (it != f.sizes.end()) return it->second.get();
  FontPtr opened(TTF_OpenFont(f.file.c_str(), points));
  if (!opened) return nullptr;
  return f.sizes.emplace(points, std::move(opened)).first->second.get();
}

void TextCache::report(const std::string& key, const std::string& text) {
  ProblemReports::of(*engine_).report(engine_->log(), key, text);
}

std::string TextCache::family(bool bold) {
  return face(bold).family;
}

TextPicture TextCache::get(const std::string& text, float linePixels, float wrapPixels,
                           TextAlign align, bool bold) {
  if (text.empty() || !(linePixels >= 1.0f)) return {};
  const int line = std::min(kMaxLinePixels, static_cast<int>(std::lround(linePixels)));
  const int wrap = wrapPixels > 0.0f ? std::max(1, static_cast<int>(std::lround(wrapPixels))) : 0;
  const Key key{text, line, wrap, static_cast<int>(align), bold};
  auto it = entries_.find(key);
  if (it != entries_.end())
    return {it->second.texture.get(), it->second.width, it->second.height, it->second.linePixels};
  if (failed_.count(key)) return {};

  Face& f = face(bold);
  if (f.file.empty()) return {};
  const int points =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(line) / f.lineSkipPerPoint)));
  TTF_Font* ttf = font(f, points);
  if (!ttf) {
    report("font " + f.file + " " + std::to_string(points),
           "font \"" + f.file + "\" cannot be opened at " + std::to_string(points) +
               " points: " + TTF_GetError());
    failed_[key] = true;
    return {};
  }
  TTF_SetFontWrappedAlign(ttf, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SurfacePtr surface(
      TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), white, static_cast<Uint32>(wrap)));
  TexturePtr texture(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (!texture) {
    report("text " + text, "text \"" + text + "\" cannot be drawn: " + SDL_GetError());
    failed_[key] = true;
    return {};
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  if (entries_.size() >= kMaxEntries) entries_.clear();
  Entry& e = entries_[key];
  e.texture = std::move(texture);
  e.width = surface->w;
  e.height = surface->h;
  e.linePixels = TTF_FontLineSkip(ttf);
  return {e.texture.get(), e.width, e.height, e.linePixels};
}

}  // namespace bake
