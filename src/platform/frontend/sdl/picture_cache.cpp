/*
 * Turns SVG files into textures at the sizes asked for and keeps them per sprite, sorted by side.
 * get reads a file on first use, returns a stored size that fits, or rasterises a new one. When
 * the full size would overrun the frame's time budget, a small preview is stored and an upgrade
 * queued; beginFrame then draws the full picture in horizontal bands over later frames and swaps
 * it in. Measured costs per pixel steer both choices. beginFrame has to run before the frame's get
 * calls, since it starts the clock they are judged by.
 */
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
// Previews have a quarter to an eighth of the full size's width and height.
constexpr int kMinPreviewDivisor = 4;
constexpr int kMaxPreviewDivisor = 8;
constexpr double kPreviewMs = 3.0;
constexpr int kMinBandRows = 16;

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
  // A surface that cannot be locked cannot be examined, so it gets the benefit of the doubt
  // instead of being reported as blank.
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return true;
  const Uint32 alphaMask = s->format->Amask;
  // Without an alpha channel every pixel is opaque, and the loop is skipped.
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

// The SVG at width x height, without judging what it draws (a band of a picture may be empty).
SurfacePtr rasteriseAny(const std::string& svg, int width, int height, std::string& error) {
  // The stream reads straight from svg's memory, so the string must outlive it; it is closed
  // before this function returns.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, std::max(1, width), std::max(1, height)));
  SDL_RWclose(rw);
  if (!s) error = std::string("the SVG cannot be read (") + IMG_GetError() + ")";
  return s;
}

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int rasterSize(float pixels) {
  // Written as a negated comparison so that NaN also ends up at the smallest size.
  if (!(pixels > kMinSide)) return kMinSide;
  const int need = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
  // Steps of 32 px up to 256, then an eighth of the power of two below: about 12% at most.
  int pow2 = 1;
  while (pow2 * 2 <= need) pow2 *= 2;
  // For 300 px, pow2 is 256 and the step 32, giving 320; for 600 px, pow2 is 512 and the step 64,
  // giving 640.
  const int step = std::max(kMinSide, pow2 / 8);
  return std::min(kMaxSide, (need + step - 1) / step * step);
}

SurfacePtr rasteriseSvg(const std::string& svg, int width, int height, std::string& error) {
  if (svg.find("<svg") == std::string::npos) {
    error = "not an SVG file";
    return nullptr;
  }
  // A picture says how big it is; one that does not is broken art (and is kept from the SVG
  // reader's error path, which loses memory).
  if (!svgFrame(svg)) {
    error = "the SVG has no readable viewBox or width and height";
    return nullptr;
  }
  SurfacePtr s = rasteriseAny(svg, width, height, error);
  if (!s) return nullptr;
  if (s->w <= 0 || s->h <= 0 || !anyVisiblePixel(s.get())) {
    error = "the SVG draws nothing";
    return nullptr;
  }
  return s;
}

void PictureCache::markBroken(Entry& entry, const std::string& problem) {
  entry.broken = true;
  // The text is not needed again, because get and continueUpgrade both test broken before they use
  // it.
  entry.svg.clear();
  ProblemReports::of(*engine_).report(
      engine_->log(), "picture " + entry.path,
      "sprite picture \"" + entry.path + "\": " + problem + "; drawing a placeholder");
}

double PictureCache::remainingMs() const {
  // Drops below zero once the budget is overspent; from then on a progressive cache starts each
  // new picture as a preview.
  return budgetMs_ - (nowMs() - frameStartMs_);
}

double PictureCache::costNs(const Entry& e, double pixels) const {
  // Until a picture has been measured itself, the running average over all pictures stands in for
  // its cost.
  return pixels * (e.nsPerPixel > 0.0 ? e.nsPerPixel : nsPerPixel_);
}

void PictureCache::measured(Entry& e, double ns, double pixels) {
  if (!(pixels > 0.0)) return;
  const double perPixel = ns / pixels;
  // The picture's own figure follows quickly and the shared one slowly: with both at 10 ns and a
  // new reading of 20 ns, they become 15 and 13.
  e.nsPerPixel = e.nsPerPixel > 0.0 ? 0.5 * (e.nsPerPixel + perPixel) : perPixel;
  nsPerPixel_ = 0.7 * nsPerPixel_ + 0.3 * perPixel;
}

void PictureCache::beginFrame(double budgetMs) {
  frameStartMs_ = nowMs();
  budgetMs_ = budgetMs;
  if (!progressive_) return;
  while (!upgrades_.empty() && remainingMs() > 0.0) {
    // False means the picture has bands left, so it keeps its place at the front for the next
    // frame. A finished one makes room for the next while time remains.
    if (!continueUpgrade(upgrades_.front())) break;
    upgrades_.pop_front();
  }
}

Picture PictureCache::store(Entry& entry, int side, SurfacePtr surface, bool preview) {
  TexturePtr texture = textureOf(renderer_, surface.get(), SDL_ScaleModeLinear);
  if (!texture) {
    // The renderer refused the texture (too large, out of memory): not the picture's fault, so
    // it is not marked broken; this frame shows the placeholder.
    ProblemReports::of(*engine_).report(
        engine_->log(), "texture " + entry.path,
        "sprite picture \"" + entry.path + "\": no texture (" + SDL_GetError() + ")");
    return placeholder();
  }
  Sized sized{side, std::move(texture), surface->w, surface->h, preview};
  Picture p{sized.texture.get(), sized.width, sized.height, false};
  // Ascending order by side lets get stop at the first size that is large enough.
  auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), side,
                             [](const Sized& e, int s) { return e.side < s; });
  entry.sizes.insert(at, std::move(sized));
  return p;
}

Picture PictureCache::rasterise(Entry& entry, const SpriteInfo& info, int side) {
  const float aspect = info.size.x / info.size.y;
  const float longSide = static_cast<float>(side);
  const int w =
      aspect >= 1.0f ? side : std::max(1, static_cast<int>(std::lround(longSide * aspect)));
  const int h =
      aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(longSide / aspect))) : side;
  // Nanoseconds to milliseconds: 512 x 512 pixels at 100 ns each come to about 26 ms.
  const double fullMs = costNs(entry, static_cast<double>(w) * h) / 1e6;
  const bool preview = progressive_ && fullMs > remainingMs();
  // The preview is small enough to take about kPreviewMs, but not below an eighth of the size.
  const int divisor = std::clamp(static_cast<int>(std::ceil(std::sqrt(fullMs / kPreviewMs))),
                                 kMinPreviewDivisor, kMaxPreviewDivisor);
  const int rw = preview ? std::max(8, w / divisor) : w;
  const int rh = preview ? std::max(8, h / divisor) : h;
  std::string problem;
  const double start = nowMs();
  SurfacePtr surface = rasteriseSvg(entry.svg, rw, rh, problem);
  ++rasterisations_;
  if (!surface) {
    markBroken(entry, problem);
    return placeholder();
  }
  // Uses the surface's real size, which can differ from the size asked for, so the cost per pixel
  // stays right.
  measured(entry, (nowMs() - start) * 1e6, static_cast<double>(surface->w) * surface->h);
  const Picture p = store(entry, side, std::move(surface), preview);
  // Without a stored preview there is nothing for an upgrade to replace, so none is queued.
  if (preview && !p.placeholder) {
    Upgrade u;
    // A plain pointer: the entry must stay alive and at the same address until its upgrade leaves
    // the queue.
    u.entry = &entry;
    u.side = side;
    u.boxW = w;
    u.boxH = h;
    u.frame = svgFrame(entry.svg);
    upgrades_.push_back(std::move(u));
  }
  return p;
}

bool PictureCache::continueUpgrade(Upgrade& u) {
  Entry& e = *u.entry;
  if (e.broken) return true;
  std::string problem;
  if (!u.frame) {
    // An SVG whose area cannot be read is rasterised whole.
    SurfacePtr s = rasteriseAny(e.svg, u.boxW, u.boxH, problem);
    ++rasterisations_;
    if (s) u.full = std::move(s);
    finishUpgrade(u);
    return true;
  }
  if (!u.full) {
    // The smaller ratio keeps the proportions inside the box: a 100 x 100 frame in a 512 x 256 box
    // gets scale 2.56 and becomes 256 x 256.
    u.scale = std::min(u.boxW / u.frame->w, u.boxH / u.frame->h);
    // The tiny subtraction keeps a rounding error just above a whole number from adding an extra
    // pixel.
    const int fw = std::max(1, static_cast<int>(std::ceil(u.frame->w * u.scale - 1e-6)));
    const int fh = std::max(1, static_cast<int>(std::ceil(u.frame->h * u.scale - 1e-6)));
    u.full.reset(SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, SDL_PIXELFORMAT_RGBA32));
    if (!u.full) return true;  // no memory: the preview stays
  }
  const int fullW = u.full->w, fullH = u.full->h;
  // Time left divided by the cost of one row: 2 ms at 10 ns per pixel and 500 pixels a row allow
  // 400 rows.
  const double affordable = remainingMs() * 1e6 / std::max(1.0, costNs(e, fullW));
  const int rows = std::clamp(static_cast<int>(affordable), kMinBandRows, fullH - u.nextRow);
  SvgFrame band = *u.frame;
  // Rows are pixels but the frame is in SVG units: at scale 2, row 64 begins 32 units below the
  // top.
  band.y = u.frame->y + u.nextRow / u.scale;
  band.h = rows / u.scale;
  const auto text = withSvgFrame(e.svg, band);
  const double start = nowMs();
  SurfacePtr part = text ? rasteriseAny(*text, fullW, rows, problem) : nullptr;
  ++rasterisations_;
  if (!part) {
    u.frame.reset();  // banding does not work for this file: the rest in one go
    u.full.reset();
    // With the frame cleared, this call takes the whole-picture branch above, so it recurses only
    // once.
    return continueUpgrade(u);
  }
  measured(e, (nowMs() - start) * 1e6, static_cast<double>(fullW) * rows);
  // Copies colour and alpha as they are; blending would mix the band with the still empty surface
  // and alter half-transparent edges.
  SDL_SetSurfaceBlendMode(part.get(), SDL_BLENDMODE_NONE);
  SDL_Rect from{0, 0, std::min(fullW, part->w), std::min(rows, part->h)};
  SDL_Rect to{0, u.nextRow, from.w, from.h};
  SDL_BlitSurface(part.get(), &from, u.full.get(), &to);
  u.nextRow += rows;
  if (u.nextRow < fullH) return false;
  finishUpgrade(u);
  return true;
}

void PictureCache::finishUpgrade(Upgrade& u) {
  // Also reached when rasterising the whole picture failed, which leaves full empty.
  if (!u.full) return;  // the preview stays
  TexturePtr texture = textureOf(renderer_, u.full.get(), SDL_ScaleModeLinear);
  if (!texture) return;
  for (Sized& s : u.entry->sizes) {
    if (s.side != u.side || !s.preview) continue;
    // Replaces the preview's texture, so a Picture obtained before this point must not be used
    // afterwards; callers ask get again.
    s.texture = std::move(texture);
    s.width = u.full->w;
    s.height = u.full->h;
    s.preview = false;
    break;
  }
  u.full.reset();
}

Picture PictureCache::get(const SpriteCatalog& catalog, const SpriteInfo* info, float pixelWidth,
                          float pixelHeight) {
  if (!info) return placeholder();
  Entry& entry = entries_[info->name];
  if (!entry.read) {
    // Set before the attempt, so a file that cannot be read is tried only once.
    entry.read = true;
    entry.path = (std::filesystem::path(catalog.folder) / info->file).string();
    if (!readWholeFile(entry.path, entry.svg)) markBroken(entry, "the file cannot be read");
  }
  if (entry.broken) return placeholder();

  // Mirrored sprites may pass negative sizes, and the longer side decides. Capping at kMaxSide
  // lets the largest stored size serve still larger requests.
  const float need = std::min(static_cast<float>(kMaxSide),
                              std::max(std::fabs(pixelWidth), std::fabs(pixelHeight)));
  for (const Sized& s : entry.sizes) {
    const auto side = static_cast<float>(s.side);
    if (side < need) continue;
    // Up to twice the needed side is reused. For a need of 50, a stored 64 serves, but a stored
    // 128 does not and a 64 is made.
    if (side <= 2.0f * need || s.side == kMinSide)
      return {s.texture.get(), s.width, s.height, false};
    break;
  }
  return rasterise(entry, *info, rasterSize(need));
}

Picture PictureCache::placeholder() {
  constexpr int kCells = 8, kCell = 8;
  if (!placeholder_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kCells * kCell, kCells * kCell, 32,
                                                SDL_PIXELFORMAT_RGBA32));
    // Nothing is stored on failure, so the next call tries again.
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
    // Made on first use and shared by later calls.
    white_ = textureOf(renderer_, s.get(), SDL_ScaleModeNearest);
  }
  return {white_.get(), kSide, kSide, false};
}

}  // namespace bake
