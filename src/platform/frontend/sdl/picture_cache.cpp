#include "platform/frontend/sdl/picture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "platform/frontend/sdl/problem_reports.hpp"

namespace bake {

namespace {

constexpr int kMinSide = 32;
constexpr int kMaxSide = 4096;

bool readWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  out = text.str();
  return true;
}

// Whether any pixel of a 32-bit surface is not fully transparent.
bool anyVisiblePixel(SDL_Surface* s) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return true;
  const Uint32 alphaMask = s->format->Amask;
  bool visible = alphaMask == 0;
  for (int y = 0; y < s->h && !visible; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & alphaMask) != 0) {
        visible = true;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return visible;
}

TexturePtr textureOf(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode scale) {
  TexturePtr t(SDL_CreateTextureFromSurface(renderer, surface));
  if (t) {
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), scale);
  }
  return t;
}

}  // namespace

int rasterSize(float pixels) {
  if (!(pixels > kMinSide)) return kMinSide;
  const int need = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
  // Steps of 32 px up to 256, then an eighth of the power of two below: about 12% at most.
  int pow2 = 1;
  while (pow2 * 2 <= need) pow2 *= 2;
  const int step = std::max(kMinSide, pow2 / 8);
  return std::min(kMaxSide, (need + step - 1) / step * step);
}

SurfacePtr rasteriseSvg(const std::string& svg, int width, int height, std::string& error) {
  if (svg.find("<svg") == std::string::npos) {
    error = "not an SVG file";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, std::max(1, width), std::max(1, height)));
  SDL_RWclose(rw);
  if (!s) {
    error = std::string("the SVG cannot be read (") + IMG_GetError() + ")";
    return nullptr;
  }
  if (s->w <= 0 || s->h <= 0 || !anyVisiblePixel(s.get())) {
    error = "the SVG draws nothing";
    return nullptr;
  }
  return s;
}

void PictureCache::markBroken(Entry& entry, const std::string& path, const std::string& problem) {
  entry.broken = true;
  entry.svg.clear();
  ProblemReports::of(*engine_).report(
      engine_->log(), "picture " + path,
      "sprite picture \"" + path + "\": " + problem + "; drawing a placeholder");
}

Picture PictureCache::rasterise(Entry& entry, const std::string& path, const SpriteInfo& info,
                                int longSide) {
  const float aspect = info.size.x / info.size.y;
  const int w =
      aspect >= 1.0f ? longSide : std::max(1, static_cast<int>(std::lround(longSide * aspect)));
  const int h =
      aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(longSide / aspect))) : longSide;
  std::string problem;
  SurfacePtr surface = rasteriseSvg(entry.svg, w, h, problem);
  ++rasterisations_;
  if (!surface) {
    markBroken(entry, path, problem);
    return placeholder();
  }
  TexturePtr texture = textureOf(renderer_, surface.get(), SDL_ScaleModeLinear);
  if (!texture) {
    // The renderer refused the texture (too large, out of memory): not the picture's fault, so
    // it is not marked broken; this frame shows the placeholder.
    ProblemReports::of(*engine_).report(
        engine_->log(), "texture " + path,
        "sprite picture \"" + path + "\": no texture (" + SDL_GetError() + ")");
    return placeholder();
  }
  Picture p{texture.get(), surface->w, surface->h, false};
  auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), longSide,
                             [](const auto& e, int side) { return e.first < side; });
  entry.sizes.emplace(at, longSide, std::move(texture));
  return p;
}

Picture PictureCache::get(const SpriteCatalog& catalog, const SpriteInfo* info, float pixelWidth,
                          float pixelHeight) {
  if (!info) return placeholder();
  Entry& entry = entries_[info->name];
  const std::string path = (std::filesystem::path(catalog.folder) / info->file).string();
  if (!entry.read) {
    entry.read = true;
    if (!readWholeFile(path, entry.svg)) markBroken(entry, path, "the file cannot be read");
  }
  if (entry.broken) return placeholder();

  const float need = std::min(static_cast<float>(kMaxSide),
                              std::max(std::fabs(pixelWidth), std::fabs(pixelHeight)));
  for (auto& [side, texture] : entry.sizes) {
    if (side < need) continue;
    if (side <= 2.0f * need || side == kMinSide) {
      int w = 0, h = 0;
      SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
      return {texture.get(), w, h, false};
    }
    break;
  }
  return rasterise(entry, path, *info, rasterSize(need));
}

Picture PictureCache::placeholder() {
  constexpr int kCells = 8, kCell = 8;
  if (!placeholder_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kCells * kCell, kCells * kCell, 32,
                                                SDL_PIXELFORMAT_RGBA32));
    if (!s) return {};
    for (int cy = 0; cy < kCells; ++cy) {
      for (int cx = 0; cx < kCells; ++cx) {
        const bool magenta = (cx + cy) % 2 == 0;
        const SDL_Rect cell{cx * kCell, cy * kCell, kCell, kCell};
        SDL_FillRect(s.get(), &cell,
                     magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                             : SDL_MapRGBA(s->format, 255, 255, 255, 255));
      }
    }
    placeholder_ = textureOf(renderer_, s.get(), SDL_ScaleModeNearest);
  }
  return {placeholder_.get(), kCells * kCell, kCells * kCell, true};
}

Picture PictureCache::white() {
  constexpr int kSide = 4;
  if (!white_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return {};
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = textureOf(renderer_, s.get(), SDL_ScaleModeNearest);
  }
  return {white_.get(), kSide, kSide, false};
}

}  // namespace bake
