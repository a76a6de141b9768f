#include "frontend/sdl/picture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "frontend/sdl/image_library.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/picture_cache_plan.hpp"
#include "frontend/sdl/picture_workers.hpp"
#include "frontend/sdl/shipped_pictures.hpp"
#include "frontend/sdl/usable_cpus.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/render/problem_reports.hpp"

namespace bake {

namespace {

// Previews have a quarter to an eighth of the full size's width and height.
constexpr int kMinPreviewDivisor = 4;
constexpr int kMaxPreviewDivisor = 8;
constexpr double kPreviewMs = 3.0;
constexpr int kMinBandRows = 16;
// A picture larger than the screen keeps only the part the screen shows when that is at most
// this share of it.
constexpr double kKeepPartBelow = 0.8;
// The most pixel bytes of a loading scene's pictures the workers hand over unasked.
constexpr std::size_t kInFlightBytes = std::size_t{8} << 20;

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

// The longest run of rows of a 32-bit surface whose pixels are all fully opaque, [top, bottom).
RowSpan opaqueRowsOf(SDL_Surface* s) {
  const Uint32 alphaMask = s->format->Amask;
  if (alphaMask == 0) return {0, s->h};
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {};
  RowSpan best;
  int runTop = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s->pitch);
    bool opaque = true;
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & alphaMask) != alphaMask) {
        opaque = false;
        break;
      }
    }
    if (!opaque) {
      runTop = y + 1;
      continue;
    }
    if (y + 1 - runTop > best.bottom - best.top) best = {runTop, y + 1};
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return best;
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
  const ImageLibrary* image = ImageLibrary::get(error);
  if (!image) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr s(image->LoadSizedSVG_RW(rw, std::max(1, width), std::max(1, height)));
  SDL_RWclose(rw);
  if (!s) error = std::string("the SVG cannot be read (") + SDL_GetError() + ")";
  return s;
}

std::size_t bytesOf(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::string keyOf(const std::string& sprite, int side) {
  return sprite + "@" + std::to_string(side);
}

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// The request for the whole of a picture at width x height.
PictureWorkers::Request wholeRequest(const std::string& path, const std::string& svg,
                                     const std::string& key, int width, int height) {
  PictureWorkers::Request r;
  r.key = key;
  r.path = path;
  r.svg = svg;
  r.width = width;
  r.height = height;
  return r;
}

// A part of a picture, in the size it was asked for at, cut to the picture the workers made (a
// pixel or so less when the SVG's proportions round otherwise).
SDL_Rect madeOf(const SDL_Rect& part, const PictureWorkers::Result& made) {
  const SDL_Rect whole{0, 0, made.width, made.height};
  SDL_Rect cut{};
  if (!SDL_IntersectRect(&part, &whole, &cut)) return whole;
  return cut;
}

// What to upload of `surface`, which holds the part `has` of a picture, to keep its part `keep`:
// a view of those pixels in place (none when they are all of them), and the part uploaded, which
// is all there is when it lacks `keep` or no view can be made.
struct Upload {
  SurfacePtr view;
  SDL_Rect part{};
  SDL_Surface* pixels = nullptr;
};
Upload uploadOf(SDL_Surface* surface, const SDL_Rect& has, const SDL_Rect& keep) {
  Upload u{nullptr, has, surface};
  if (!holds(has, keep) || (keep.w == surface->w && keep.h == surface->h)) return u;
  u.view.reset(SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<Uint8*>(surface->pixels) +
          static_cast<std::ptrdiff_t>(keep.y - has.y) * surface->pitch +
          static_cast<std::ptrdiff_t>(keep.x - has.x) * surface->format->BytesPerPixel,
      keep.w, keep.h, surface->format->BitsPerPixel, surface->pitch, surface->format->format));
  if (u.view) {
    u.part = keep;
    u.pixels = u.view.get();
  }
  return u;
}

}  // namespace

void rasterBox(Vec2 size, int side, int& width, int& height) {
  const float aspect = size.x / size.y;
  const float longSide = static_cast<float>(side);
  width = aspect >= 1.0f ? side : std::max(1, static_cast<int>(std::lround(longSide * aspect)));
  height = aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(longSide / aspect))) : side;
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PictureCache::PictureCache(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(&engine) {}

PictureCache::~PictureCache() {
  if (listening_) engine_->events().remove(this);
  background_.reset();  // the workers stop before the textures go
}

void PictureCache::listen() {
  if (listening_) return;
  engine_->events().add(this);
  listening_ = true;
}

void PictureCache::setTextureBudget(std::size_t bytes) {
  textureBudget_ = bytes;
  if (bytes > 0) listen();
}

int PictureCache::diskReads() const {
  return background_ ? background_->diskReads() : 0;
}

bool PictureCache::backgroundIdle() const {
  return !background_ || background_->idle();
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
  entry.svg.clear();
  for (const Sized& s : entry.sizes) textureBytes_ -= bytesOf(s.width, s.height);
  entry.sizes.clear();
  ProblemReports::of(*engine_).report(
      engine_->log(), "picture " + entry.path,
      "sprite picture \"" + entry.path + "\": " + problem + "; drawing a placeholder");
}

double PictureCache::remainingMs() const {
  return budgetMs_ - (nowMs() - frameStartMs_);
}

double PictureCache::costNs(const Entry& e, double pixels) const {
  return pixels * (e.nsPerPixel > 0.0 ? e.nsPerPixel : nsPerPixel_);
}

void PictureCache::measured(Entry& e, double ns, double pixels) {
  if (!(pixels > 0.0)) return;
  const double perPixel = ns / pixels;
  e.nsPerPixel = e.nsPerPixel > 0.0 ? 0.5 * (e.nsPerPixel + perPixel) : perPixel;
  nsPerPixel_ = 0.7 * nsPerPixel_ + 0.3 * perPixel;
}

void PictureCache::beginFrame(double budgetMs) {
  retired_.clear();
  frameStartMs_ = nowMs();
  budgetMs_ = budgetMs;
  previewsThisFrame_ = 0;
  waitUntilMs_ = frameStartMs_ + (sceneJustLoaded_ ? kSceneWaitMs : budgetMs);
  evictOverBudget(!sceneJustLoaded_);
  sceneJustLoaded_ = false;
  if (background_) {
    if (DiskPictures* disk = background_->disk()) {
      if (const std::string problem = disk->takeProblem(); !problem.empty())
        engine_->log().info(problem);
      if (ShippedPictures* shipped = disk->shipped())
        for (const std::string& note : shipped->takeNotes()) engine_->log().info(note);
    }
    collectFinished();
    return;
  }
  if (!progressive_) return;
  while (!upgrades_.empty() && remainingMs() > 0.0) {
    if (!continueUpgrade(upgrades_.front())) break;
    upgrades_.pop_front();
  }
}

PictureCache::Pixels PictureCache::wholeOf(SurfacePtr surface) {
  Pixels p;
  p.width = surface->w;
  p.height = surface->h;
  p.part = {0, 0, surface->w, surface->h};
  p.surface = std::move(surface);
  return p;
}

void PictureCache::setTexture(Sized& s, TexturePtr texture, const SDL_Rect& part, const Pixels& px,
                              SDL_Surface* pixels) {
  s.texture = std::move(texture);
  s.width = part.w;
  s.height = part.h;
  s.partX = part.x;
  s.partY = part.y;
  s.fullWidth = px.width;
  s.fullHeight = px.height;
  s.opaqueRows = opaqueRowsOf(pixels);
}

Picture PictureCache::store(Entry& entry, int side, Pixels px, bool preview, const Rect* visible) {
  // A part is uploaded from the pixels there are, in place (callers hand over pixels that hold
  // the part).
  const Upload up = uploadOf(px.surface.get(), px.part,
                             partToKeep(entry, px.width, px.height, preview ? nullptr : visible));
  const SDL_Rect& part = up.part;
  SDL_Surface* pixels = up.pixels;
  TexturePtr texture = textureOf(renderer_, pixels, SDL_ScaleModeLinear);
  if (!texture) {
    // The renderer refused the texture (too large, out of memory): not the picture's fault, so
    // it is not marked broken; this frame shows the placeholder.
    ProblemReports::of(*engine_).report(
        engine_->log(), "texture " + entry.path,
        "sprite picture \"" + entry.path + "\": no texture (" + SDL_GetError() + ")");
    return placeholder();
  }
  Sized sized;
  sized.side = side;
  setTexture(sized, std::move(texture), part, px, pixels);
  sized.preview = preview;
  sized.lastScene = sceneSerial_;
  const Picture p = pictureOf(sized);
  textureBytes_ += bytesOf(sized.width, sized.height);
  auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), side,
                             [](const Sized& e, int s) { return e.side < s; });
  entry.sizes.insert(at, std::move(sized));
  if (!preview) madeFullSize(entry, side);
  return p;
}

Picture PictureCache::pictureOf(const Sized& s) {
  const bool opaque = s.opaqueRows.bottom - s.opaqueRows.top == s.height;
  return {s.texture.get(), s.fullWidth, s.fullHeight,     {s.partX, s.partY, s.width, s.height},
          false,           opaque,      s.opaqueRows.top, s.opaqueRows.bottom};
}

SDL_Rect PictureCache::partToKeep(const Entry& entry, int width, int height,
                                  const Rect* visible) const {
  if (!keepVisibleParts_ || entry.moves || !visible) return {0, 0, width, height};
  return visiblePartOf(width, height, *visible);
}

SDL_Rect PictureCache::visiblePartOf(int width, int height, const Rect& visible) {
  const SDL_Rect whole{0, 0, width, height};
  // Two texels beyond what the screen shows, for the filtering at the screen's edges.
  constexpr int kMargin = 2;
  // An axis is cut only where the screen cuts the picture at both ends, as it does a picture
  // larger than the screen; one that reaches past a single edge is on its way in or out (a title
  // sliding down from above) and would soon need what a cut left out.
  const auto cut = [](float from, float length, int size, int& lo, int& hi) {
    if (from <= 0.0f || from + length >= 1.0f) {
      lo = 0;
      hi = size;
      return false;
    }
    lo = std::max(0, static_cast<int>(std::floor(from * size)) - kMargin);
    hi = std::min(size, static_cast<int>(std::ceil((from + length) * size)) + kMargin);
    return true;
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  const bool across = cut(visible.x, visible.w, width, left, right);
  const bool down = cut(visible.y, visible.h, height, top, bottom);
  if ((!across && !down) || right <= left || bottom <= top) return whole;
  // A part is kept only where it saves much: most pictures are shown whole.
  const double kept = static_cast<double>(right - left) * (bottom - top);
  if (kept > kKeepPartBelow * width * height) return whole;
  return {left, top, right - left, bottom - top};
}

void PictureCache::madeFullSize(Entry& entry, int side) {
  // One size of a picture at a time: a size no drawing of this scene asked for goes once the one
  // the scene needs is on (sizes this scene drew stay, so a popping tween does not thrash).
  std::erase_if(entry.sizes, [&](const Sized& s) {
    if (s.side == side || s.preview || s.lastScene == sceneSerial_) return false;
    textureBytes_ -= bytesOf(s.width, s.height);
    return true;
  });
  evictOverBudget(false);
}

Picture PictureCache::rasterise(Entry& entry, const SpriteInfo& info, int side,
                                const Rect* visible) {
  int w = 0, h = 0;
  rasterBox(info.size, side, w, h);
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
  measured(entry, (nowMs() - start) * 1e6, static_cast<double>(surface->w) * surface->h);
  if (preview) ++previewsThisFrame_;
  const Picture p = store(entry, side, wholeOf(std::move(surface)), preview, visible);
  if (preview && !p.placeholder) {
    Upgrade u;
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
    u.scale = std::min(u.boxW / u.frame->w, u.boxH / u.frame->h);
    const int fw = std::max(1, static_cast<int>(std::ceil(u.frame->w * u.scale - 1e-6)));
    const int fh = std::max(1, static_cast<int>(std::ceil(u.frame->h * u.scale - 1e-6)));
    u.full.reset(SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, SDL_PIXELFORMAT_RGBA32));
    if (!u.full) return true;  // no memory: the preview stays
  }
  const int fullW = u.full->w, fullH = u.full->h;
  const double affordable = remainingMs() * 1e6 / std::max(1.0, costNs(e, fullW));
  const int rows = std::clamp(static_cast<int>(affordable), kMinBandRows, fullH - u.nextRow);
  SvgFrame band = *u.frame;
  band.y = u.frame->y + u.nextRow / u.scale;
  band.h = rows / u.scale;
  const auto text = withSvgFrame(e.svg, band);
  const double start = nowMs();
  SurfacePtr part = text ? rasteriseAny(*text, fullW, rows, problem) : nullptr;
  ++rasterisations_;
  if (!part) {
    u.frame.reset();  // banding does not work for this file: the rest in one go
    u.full.reset();
    return continueUpgrade(u);
  }
  measured(e, (nowMs() - start) * 1e6, static_cast<double>(fullW) * rows);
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
  if (!u.full) return;  // the preview stays
  const int w = u.full->w, h = u.full->h;
  replacePreview(*u.entry, u.side, wholeOf(std::move(u.full)), {0, 0, w, h});
}

void PictureCache::replacePreview(Entry& entry, int side, Pixels full, const SDL_Rect& keep) {
  auto s = std::find_if(entry.sizes.begin(), entry.sizes.end(),
                        [&](const Sized& z) { return z.side == side && z.preview; });
  if (s == entry.sizes.end()) return;  // nothing to replace: nothing is uploaded
  const Upload up = uploadOf(full.surface.get(), full.part, keep);
  TexturePtr texture = textureOf(renderer_, up.pixels, SDL_ScaleModeLinear);
  if (!texture) return;  // the preview stays
  textureBytes_ += bytesOf(up.part.w, up.part.h);
  textureBytes_ -= bytesOf(s->width, s->height);
  setTexture(*s, std::move(texture), up.part, full, up.pixels);
  s->preview = false;
  madeFullSize(entry, side);
}

Picture PictureCache::get(const SpriteCatalog& catalog, const SpriteInfo* info, float pixelWidth,
                          float pixelHeight, const Rect* visible) {
  if (!info) return placeholder();
  Entry& entry = entries_[info->name];
  if (!entry.read) {
    entry.read = true;
    entry.path = (std::filesystem::path(catalog.folder) / info->file).string();
    if (!readWholeFile(entry.path, entry.svg)) markBroken(entry, "the file cannot be read");
  }
  if (entry.broken) return placeholder();

  const float need = rasterNeed(pixelWidth, pixelHeight);
  if (Sized* s = servingRaster(entry.sizes, need)) {
    const SDL_Rect part = partToKeep(entry, s->fullWidth, s->fullHeight, visible);
    const bool holds = s->preview || (s->partX <= part.x && s->partY <= part.y &&
                                      s->partX + s->width >= part.x + part.w &&
                                      s->partY + s->height >= part.y + part.h);
    if (holds) {
      s->lastScene = sceneSerial_;
      if (s->preview) ++previewsThisFrame_;
      return pictureOf(*s);
    }
    // The picture moved where its kept part does not reach: from now on it is kept whole. The
    // texture may be in this frame's copies still, so it goes at the next frame.
    entry.moves = true;
    textureBytes_ -= bytesOf(s->width, s->height);
    retired_.push_back(std::move(s->texture));
    entry.sizes.erase(entry.sizes.begin() + (s - entry.sizes.data()));
  }
  if (background_) return fromBackground(entry, *info, rasterSize(need), visible);
  return rasterise(entry, *info, rasterSize(need), visible);
}

void PictureCache::startBackground(int threads, const std::filesystem::path& cacheFolder) {
  if (!background_) adoptBackground(std::make_unique<PictureWorkers>(threads, cacheFolder));
}

void PictureCache::startInWindow(std::unique_ptr<PictureWorkers> workers) {
  adoptBackground(std::move(workers));
  setKeepVisibleParts(true);
  setTextureBudget(kWindowTextureBudget);
}

void PictureCache::adoptBackground(std::unique_ptr<PictureWorkers> workers) {
  if (background_ || !workers) return;
  background_ = std::move(workers);
  // What earlier runs left is tidied in the idle lane.
  if (DiskPictures* disk = background_->disk()) background_->post([disk] { disk->tidy(); }, false);
  listen();
  if (!background_->disk())
    engine_->log().info(
        "no cache folder (neither XDG_CACHE_HOME nor HOME is set); pictures are "
        "rasterised again in every run");
}

namespace {

// What the background tasks need of the engine, copied, so that they never touch it.
struct PlanInput {
  std::shared_ptr<const SpriteCatalog> catalog;
  Vec2 screen;
  // Whether the window keeps parts of large pictures, and the pictures it keeps whole all the
  // same (they were once needed beyond their part).
  bool parts = false;
  std::unordered_set<std::string> whole;
};

// The part of a picture of width x height that a forecast of what the screen shows of it asks
// the workers for: the part the window would keep, a few texels wider each side it cuts, for the
// forecast's rounding. Empty: the whole.
SDL_Rect forecastPart(int width, int height, const Rect& shown) {
  SDL_Rect p = PictureCache::visiblePartOf(width, height, shown);
  if (p.w == width && p.h == height) return {};
  constexpr int kSlack = 4;
  const auto widen = [](int& at, int& length, int size) {
    if (length == size) return;
    const int end = std::min(size, at + length + kSlack);
    at = std::max(0, at - kSlack);
    length = end - at;
  };
  widen(p.x, p.w, width);
  widen(p.y, p.h, height);
  return p;
}

std::vector<PlannedPicture> planOf(const std::filesystem::path& sceneFile, const PlanInput& in) {
  std::string text;
  if (!readWholeFile(sceneFile.string(), text)) return {};
  const nlohmann::json scene = nlohmann::json::parse(text, nullptr, false);
  if (scene.is_discarded()) return {};
  return scenePictures(scene, *in.catalog, in.screen);
}

PictureWorkers::Request requestOf(const PlannedPicture& p, const PlanInput& in) {
  const SpriteInfo* info = in.catalog->find(p.sprite);
  PictureWorkers::Request r;
  r.key = keyOf(p.sprite, p.side);
  r.path = (std::filesystem::path(in.catalog->folder) / info->file).string();
  rasterBox(info->size, p.side, r.width, r.height);
  if (in.parts && p.shown && in.whole.count(p.sprite) == 0)
    r.part = forecastPart(r.width, r.height, *p.shown);
  return r;
}

// The pixel bytes a request hands over.
std::size_t bytesOf(const PictureWorkers::Request& r) {
  return r.part.w > 0 && r.part.h > 0 ? bytesOf(r.part.w, r.part.h) : bytesOf(r.width, r.height);
}

}  // namespace

std::unique_ptr<PictureWorkers> PictureCache::windowWorkers(
    Engine& engine, bool prepareScene, const std::filesystem::path& shippedPictures) {
  keepLargeBuffersInOwnMaps();
  // One worker fewer than the processors this process may use (pinned or in a quota, not the
  // machine's count), at least one and at most three. With one processor, reading pictures back
  // beside the renderer's set-up only takes turns with it: they are read when it waits.
  const int cpus = usableCpus();
  auto workers = std::make_unique<PictureWorkers>(std::clamp(cpus - 1, 1, 3), defaultCacheFolder());
  if (DiskPictures* disk = workers->disk(); disk && !shippedPictures.empty())
    disk->useShipped(std::make_shared<ShippedPictures>(shippedPictures));
  const auto* source = dynamic_cast<const SceneFileSource*>(engine.sceneSource());
  const SpriteCatalog* catalog = engine.findService<SpriteCatalog>();
  if (!prepareScene || !source || !catalog) return workers;
  // The window keeps the parts of large pictures (with a software renderer it cannot, and the
  // parts handed over are then too small: the cache asks for the whole pictures again).
  PlanInput in{std::make_shared<const SpriteCatalog>(*catalog), engine.screenSize(), true, {}};
  PictureWorkers* background = workers.get();
  background->post(
      [background, file = source->fileOf(engine.sceneName()), in, alongside = cpus > 1] {
        for (const PlannedPicture& p : planOf(file, in))
          if (p.active) background->prepare(requestOf(p, in), alongside);
      },
      true);
  return workers;
}

void PictureCache::warmUp() {
  if (!background_ || !background_->disk() || !background_->disk()->writable()) return;
  const auto* source = dynamic_cast<const SceneFileSource*>(engine_->sceneSource());
  const SpriteCatalog* catalog = engine_->findService<SpriteCatalog>();
  if (!source || !catalog) return;
  warmUpStarted_ = true;
  const std::filesystem::path folder = source->fileOf("scene").parent_path();
  PlanInput in{std::make_shared<const SpriteCatalog>(*catalog), engine_->screenSize()};
  PictureWorkers* background = background_.get();
  background_->post(
      [background, folder, in] {
        // Every scene's pictures that the disk lacks, the cheapest scene first, so that as many
        // scenes as can be are ready soonest.
        struct Planned {
          double pixels = 0.0;
          std::vector<PictureWorkers::Request> requests;
        };
        std::vector<Planned> scenes;
        std::error_code ec;
        for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
          if (file.path().extension() != ".json") continue;
          Planned planned;
          for (const PlannedPicture& p : planOf(file.path(), in)) {
            PictureWorkers::Request r = requestOf(p, in);
            planned.pixels += static_cast<double>(r.width) * r.height;
            planned.requests.push_back(std::move(r));
          }
          scenes.push_back(std::move(planned));
        }
        std::stable_sort(scenes.begin(), scenes.end(),
                         [](const Planned& a, const Planned& b) { return a.pixels < b.pixels; });
        for (Planned& scene : scenes)
          for (PictureWorkers::Request& r : scene.requests)
            background->want(std::move(r), false, false);
      },
      false);
}

void PictureCache::onScene(const std::string& name) {
  ++sceneSerial_;
  sceneJustLoaded_ = true;
  olderScenesHeld_ = true;
  if (!background_) return;
  // Previews of the last scene wait no more; a picture this scene draws asks again.
  for (const Awaited& a : awaited_) {
    auto it = entries_.find(a.name);
    if (it == entries_.end()) continue;
    std::erase_if(it->second.sizes, [&](const Sized& s) {
      if (s.side != a.side || !s.preview) return false;
      textureBytes_ -= bytesOf(s.width, s.height);
      return true;
    });
  }
  awaited_.clear();
  background_->sceneChanged();

  const auto* source = dynamic_cast<const SceneFileSource*>(engine_->sceneSource());
  const SpriteCatalog* catalog = engine_->findService<SpriteCatalog>();
  if (!source || !catalog) return;
  PlanInput in{std::make_shared<const SpriteCatalog>(*catalog),
               engine_->screenSize(),
               keepVisibleParts_,
               {}};
  for (const auto& [sprite, entry] : entries_)
    if (entry.moves) in.whole.insert(sprite);
  PictureWorkers* background = background_.get();
  // The workers are about to hand over up to kInFlightBytes of the new scene's pixels, which stay
  // in memory until they are uploaded. Room is made for them now out of the textures the new
  // scene's file does not show, so that the two together keep to the budget: at a switch both
  // scenes' textures and the new scene's pixels on their way were the window's peak of memory.
  if (textureBudget_ > 0 && textureBytes_ + kInFlightBytes > textureBudget_) {
    std::unordered_set<std::string> shown;
    for (const PlannedPicture& p : planOf(source->fileOf(name), in))
      shown.insert(keyOf(p.sprite, p.side));
    makeRoom(shown, kInFlightBytes);
  }
  std::unordered_set<std::string> held;  // full-size textures there already
  for (const auto& [sprite, entry] : entries_)
    for (const Sized& s : entry.sizes)
      if (!s.preview) held.insert(keyOf(sprite, s.side));
  // The scene's pictures are read back or rasterised while the scene instantiates; those on
  // objects that start hidden only go to the disk, for when they show. The workers hand over the
  // first kInFlightBytes of them; the rest they only make sure of on disk, and the render thread
  // reads each back as it draws it: pictures read from disk come far quicker than the render
  // thread uploads them, and a whole scene of them waiting as pixels beside both scenes'
  // textures was the window's peak of memory.
  background_->post(
      [background, file = source->fileOf(name), in, held = std::move(held)] {
        std::size_t handed = 0;
        for (const PlannedPicture& p : planOf(file, in)) {
          if (held.count(keyOf(p.sprite, p.side)) != 0) continue;
          PictureWorkers::Request r = requestOf(p, in);
          const bool keep = p.active && handed < kInFlightBytes;
          if (keep) handed += bytesOf(r);
          background->want(std::move(r), keep, p.active);
        }
      },
      true);
}

Picture PictureCache::fromBackground(Entry& entry, const SpriteInfo& info, int side,
                                     const Rect* visible) {
  int w = 0, h = 0;
  rasterBox(info.size, side, w, h);
  const std::string key = keyOf(info.name, side);
  PictureWorkers::Request r = wholeRequest(entry.path, entry.svg, key, w, h);
  const SDL_Rect keep = partToKeep(entry, w, h, visible);
  if (keep.w != w || keep.h != h) r.part = keep;
  background_->want(std::move(r), true, true);
  const double perPixel = entry.nsPerPixel > 0.0 ? entry.nsPerPixel : nsPerPixel_;
  // Pixels made for a forecast may lack the part needed now: the whole is asked for once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!background_->waitFor(key, waitUntilMs_, 1e6 / perPixel)) break;
    std::optional<PictureWorkers::Result> done = background_->take(key);
    if (!done) break;
    if (!done->surface) {
      markBroken(entry, done->error);
      return placeholder();
    }
    if (holds(done->part, madeOf(keep, *done)))
      return store(entry, side, {std::move(done->surface), done->part, done->width, done->height},
                   false, visible);
    done->surface.reset();
    wantWhole(entry, key, w, h);
  }
  const Picture p = preview(entry, side, w, h);
  if (!p.placeholder) awaited_.push_back({info.name, side, w, h, keep});
  return p;
}

void PictureCache::wantWhole(const Entry& entry, const std::string& key, int width, int height) {
  background_->want(wholeRequest(entry.path, entry.svg, key, width, height), true, true);
}

Picture PictureCache::preview(Entry& entry, int side, int w, int h) {
  const double fullMs = costNs(entry, static_cast<double>(w) * h) / 1e6;
  const int divisor = std::clamp(static_cast<int>(std::ceil(std::sqrt(fullMs / kPreviewMs))),
                                 kMinPreviewDivisor, kMaxPreviewDivisor);
  std::string problem;
  SurfacePtr surface =
      rasteriseSvg(entry.svg, std::max(8, w / divisor), std::max(8, h / divisor), problem);
  ++rasterisations_;
  if (!surface) {
    markBroken(entry, problem);
    return placeholder();
  }
  ++previewsThisFrame_;
  return store(entry, side, wholeOf(std::move(surface)), true);
}

void PictureCache::collectFinished() {
  std::erase_if(awaited_, [&](const Awaited& a) {
    std::optional<PictureWorkers::Result> done = background_->take(keyOf(a.name, a.side));
    if (!done) return false;
    auto it = entries_.find(a.name);
    if (it == entries_.end()) return true;
    Entry& entry = it->second;
    if (!done->surface) {
      markBroken(entry, done->error);
      return true;
    }
    const SDL_Rect keep = madeOf(a.part, *done);
    if (!holds(done->part, keep)) {
      wantWhole(entry, keyOf(a.name, a.side), a.width, a.height);  // the preview waits on
      return false;
    }
    replacePreview(entry, a.side, {std::move(done->surface), done->part, done->width, done->height},
                   keep);
    return true;
  });
}

template <class May, class Enough>
void PictureCache::letGo(May may, Enough enough) {
  struct Candidate {
    std::uint64_t lastScene;
    std::size_t bytes;
    Entry* entry;
    int side;
  };
  std::vector<Candidate> candidates;
  for (auto& [name, entry] : entries_)
    for (const Sized& s : entry.sizes)
      if (!s.preview && may(name, s))
        candidates.push_back({s.lastScene, bytesOf(s.width, s.height), &entry, s.side});
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.lastScene != b.lastScene ? a.lastScene < b.lastScene : a.bytes > b.bytes;
  });
  for (const Candidate& c : candidates) {
    if (enough(c.lastScene)) break;
    std::erase_if(c.entry->sizes, [&](const Sized& s) { return s.side == c.side && !s.preview; });
    textureBytes_ -= c.bytes;
  }
}

void PictureCache::evictOverBudget(bool olderScenesToo) {
  if (textureBudget_ == 0) return;
  // Pictures of the scene before the current one stay while they fit (going back is a common
  // move); older scenes' go once the current scene has drawn its first frame and so has claimed
  // the pictures it shares with them. The disk cache brings them back quickly.
  const std::uint64_t previous = sceneSerial_ - 1;
  const bool older = olderScenesToo && olderScenesHeld_;
  if (older) olderScenesHeld_ = false;
  if (!older && textureBytes_ <= textureBudget_) return;
  letGo([&](const std::string&, const Sized& s) { return s.lastScene < sceneSerial_; },
        [&](std::uint64_t lastScene) {
          return textureBytes_ <= textureBudget_ && !(olderScenesToo && lastScene < previous);
        });
}

void PictureCache::makeRoom(const std::unordered_set<std::string>& shown, std::size_t room) {
  const std::size_t limit = textureBudget_ > room ? textureBudget_ - room : 0;
  letGo([&](const std::string& name,
            const Sized& s) { return shown.count(keyOf(name, s.side)) == 0; },
        [&](std::uint64_t) { return textureBytes_ <= limit; });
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
  return {placeholder_.get(),
          kCells * kCell,
          kCells * kCell,
          {0, 0, kCells * kCell, kCells * kCell},
          true};
}

Picture PictureCache::white() {
  constexpr int kSide = 4;
  if (!white_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return {};
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = textureOf(renderer_, s.get(), SDL_ScaleModeNearest);
  }
  return {white_.get(), kSide, kSide, {0, 0, kSide, kSide}, false};
}

}  // namespace bake
