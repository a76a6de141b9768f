/*
 * Turns text into textures and keeps them for reuse. TextCache::get rounds the request into a key
 * and looks it up; on a miss it picks the face, opens the font at a fitting point size, renders
 * and stores the texture. SDL_ttf starts on the first need of a face. Failures are remembered at
 * each stage, in ttf_, Face::looked and failed_, so a hopeless request is not retried every frame.
 */
#include "frontend/sdl/text_cache.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/font_finder.hpp"
#include "frontend/sdl/text_library.hpp"
#include "platform/render/problem_reports.hpp"

namespace bake {

namespace {
constexpr int kProbePoints = 64;  // the size at which a face's line height is measured
constexpr int kMaxLinePixels = 1024;
constexpr std::size_t kMaxEntries = 512;  // a run that shows this many texts starts afresh

// SDL_ttf, once the cache has started it.
const TextLibrary& ttf() {
  std::string error;
  // Dereferenced without a check, so call this only after started() has returned true.
  return *TextLibrary::get(error);
}
}  // namespace

TextCache::~TextCache() {
  // The fonts close before SDL_ttf stops (it counts its users: one stop for each start).
  for (Face& f : faces_) f.sizes.clear();
  if (ttf_ == Ttf::Started) ttf().Quit();
}

bool TextCache::started() {
  if (ttf_ != Ttf::NotYet) return ttf_ == Ttf::Started;
  std::string error;
  const TextLibrary* library = TextLibrary::get(error);
  if (library && library->Init() != 0)
    error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
  ttf_ = error.empty() ? Ttf::Started : Ttf::Failed;
  if (!error.empty()) report("font", "no text: " + error);
  return ttf_ == Ttf::Started;
}

TextCache::Face& TextCache::face(bool bold) {
  Face& f = faces_[bold ? 1 : 0];
  if (f.looked) return f;
  // Set before the attempts, so a failure is final for this face. `file` is filled only after the
  // probe opens, and an empty one tells get that there is no font.
  f.looked = true;
  if (!started()) return f;
  const FontChoice choice = findGameFont(bold);
  if (choice.file.empty()) {
    report("font", "no font for text: " + choice.error);
    return f;
  }
  FontPtr probe(ttf().OpenFont(choice.file.c_str(), kProbePoints));
  if (!probe) {
    report("font " + choice.file,
           "font \"" + choice.file + "\" cannot be opened: " + TTF_GetError());
    return f;
  }
  f.file = choice.file;
  f.family = choice.family;
  // Example: a line skip of 80 at 64 points gives 1.25, so get asks for 40 / 1.25 = 32 points when
  // a line should be 40 pixels high.
  f.lineSkipPerPoint = static_cast<float>(ttf().FontLineSkip(probe.get())) / kProbePoints;
  f.sizes.emplace(kProbePoints, std::move(probe));
  return f;
}

TTF_Font* TextCache::font(Face& f, int points) {
  auto it = f.sizes.find(points);
  if (it != f.sizes.end()) return it->second.get();
  FontPtr opened(ttf().OpenFont(f.file.c_str(), points));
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
  // The negated test also turns away NaN.
  if (text.empty() || !(linePixels >= 1.0f)) return {};
  const int line = std::min(kMaxLinePixels, static_cast<int>(std::lround(linePixels)));
  // A small positive width such as 0.3 rounds to 0, which would mean no wrapping, so it is raised
  // to 1.
  const int wrap = wrapPixels > 0.0f ? std::max(1, static_cast<int>(std::lround(wrapPixels))) : 0;
  // The key holds whole pixels, so line heights of 19.8 and 20.2 share one texture.
  const Key key{text, line, wrap, static_cast<int>(align), bold};
  auto it = entries_.find(key);
  if (it != entries_.end())
    return {it->second.texture.get(), it->second.width, it->second.height, it->second.linePixels};
  if (failed_.count(key)) return {};

  Face& f = face(bold);
  if (f.file.empty()) return {};
  const int points =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(line) / f.lineSkipPerPoint)));
  TTF_Font* face = font(f, points);
  if (!face) {
    report("font " + f.file + " " + std::to_string(points),
           "font \"" + f.file + "\" cannot be opened at " + std::to_string(points) +
               " points: " + TTF_GetError());
    failed_[key] = true;
    return {};
  }
  // Alignment is a state of the font, and texts of the same size share that font, so it is set
  // before each rendering.
  ttf().SetFontWrappedAlign(face, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SurfacePtr surface(
      ttf().RenderUTF8_Blended_Wrapped(face, text.c_str(), white, static_cast<Uint32>(wrap)));
  TexturePtr texture(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (!texture) {
    report("text " + text, "text \"" + text + "\" cannot be drawn: " + SDL_GetError());
    failed_[key] = true;
    return {};
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  // Clearing destroys textures whose pointers earlier calls returned, so a TextPicture must not be
  // kept across a later get. The new entry goes in afterwards and survives.
  if (entries_.size() >= kMaxEntries) entries_.clear();
  Entry& e = entries_[key];
  e.texture = std::move(texture);
  e.width = surface->w;
  e.height = surface->h;
  // The real line height, which can differ from the one asked for because point sizes are whole
  // numbers.
  e.linePixels = ttf().FontLineSkip(face);
  return {e.texture.get(), e.width, e.height, e.linePixels};
}

}  // namespace bake
