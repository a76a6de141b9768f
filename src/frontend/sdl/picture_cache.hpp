// Sprite pictures as textures of one renderer. Each SVG is read once and rasterised at the pixel
// size the screen needs, rounded up to a step, and kept for the run; a picture drawn smaller
// reuses a texture up to twice its size, so shrinking and popping tweens do not rasterise again
// and again. A missing or broken picture is reported once and drawn as a checker placeholder.
//
// Progressive mode (the window): rasterising is held to a time budget per frame. A picture that
// would not fit the budget shows a quick small preview first, and its full size is
// rasterised a band of rows at a time over the next frames, so a large background neither
// delays the first frame nor stalls a later one. Without it (screenshots) every picture is drawn
// at full size at once: the same pixels on every run.
//
// Background work (the window, on top of progressive mode): worker threads rasterise full sizes
// off the render thread, and with a cache folder every rasterised picture is kept on disk and
// read back in later runs. When a scene loads, the pictures its file names are prepared on the
// workers at once, and the scene's first frame waits for them (up to kSceneWaitMs) instead of
// showing previews; warmUp() puts every scene's pictures on disk ahead of need.
//
// Memory (with a budget, the window): of an upright picture larger than the screen only the part
// the screen shows is kept (see setKeepVisibleParts); each picture is kept in one size; a size no
// drawing of the current scene asked for goes once the one it needs is on. The current scene's
// pictures and the previous scene's are held, while they fit the budget (the budget is kept as
// pictures arrive, not only between frames); older scenes' go after the current scene's first
// frame. Going back to the scene just left finds its pictures there; others come back from the disk
// cache.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/sdl/sdl_handles.hpp"
#include "frontend/sdl/svg_frame.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/covered_rows.hpp"
#include "platform/render/raster_size.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // pixels of the whole picture as rasterised
  int height = 0;
  // The part of the picture the texture holds, in those pixels: the whole picture, or in the
  // window the part a screen can show of one larger than the screen.
  SDL_Rect part{};
  bool placeholder = false;
  // Every pixel fully opaque: drawn without blending when not faded (cheaper per pixel in a
  // software OpenGL driver, the same pixels).
  bool opaque = false;
  // The longest run of texture rows [opaqueTop, opaqueBottom) whose pixels are all fully opaque
  // (empty when equal): what the picture hides of whatever is drawn under it.
  int opaqueTop = 0, opaqueBottom = 0;
};

// Rasterises SVG text into a box of width x height pixels (the picture keeps its own aspect
// inside it). Null with `error` set when the text is not a drawable SVG or draws nothing.
SurfacePtr rasteriseSvg(const std::string& svg, int width, int height, std::string& error);

class PictureWorkers;

// SDL's software renderer (it clips and cuts scaled copies in whole pixels of their source).
bool isSoftwareRenderer(SDL_Renderer* renderer);

class PictureCache : private EngineObserver {
 public:
  PictureCache(SDL_Renderer* renderer, Engine& engine);
  ~PictureCache() override;
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture of catalogue entry `info` for a sprite that covers pixelWidth x pixelHeight on
  // the screen. `info` null (a name the catalogue lacks) gives the placeholder.
  // `visible` (x from the left, y from the top, 0 to 1): the only part of the picture the sprite
  // shows on the screen, upright; null: any part (turned, clipped or scrolled sprites).
  Picture get(const SpriteCatalog& catalog, const SpriteInfo* info, float pixelWidth,
              float pixelHeight, const Rect* visible = nullptr);
  // A magenta and white checker, drawn in place of a missing picture.
  Picture placeholder();
  // A small white square (particles without a picture).
  Picture white();

  void setProgressive(bool on) { progressive_ = on; }
  // Whether a picture larger than the screen, drawn upright, keeps only the part the screen shows
  // (on in the window; never with SDL's software renderer, whose scaled copies move by a pixel
  // when cut). The screen looks the same: filtering rounds differently at most by one step.
  void setKeepVisibleParts(bool on) { keepVisibleParts_ = on && !isSoftwareRenderer(renderer_); }
  bool keepsVisibleParts() const { return keepVisibleParts_; }
  // Starts a frame with `budgetMs` of rasterising (progressive mode), spending it first on the
  // full sizes that previews stand in for.
  void beginFrame(double budgetMs);
  // Previews still waiting for their full size.
  std::size_t pendingUpgrades() const { return upgrades_.size(); }

  // How many rasterisations ran so far on the render thread, previews and bands included.
  int rasterisations() const { return rasterisations_; }

  // The window's workers, made before its renderer: one fewer than the processors this process
  // may use (one to three) and as many idle ones (see PictureWorkers), on the user's cache
  // folder. With `prepareScene` they begin at once on the pictures the running scene shows at
  // the engine's screen size (read back from disk, else rasterised when a processor is idle), so
  // that they are ready while the renderer is set up. `shippedPictures` (findShippedPictures;
  // empty: none) is where the disk cache finds the pictures shipped with the game.
  static std::unique_ptr<PictureWorkers> windowWorkers(
      Engine& engine, bool prepareScene, const std::filesystem::path& shippedPictures = {});
  // The window's set-up: its workers and kWindowTextureBudget. The window starts warmUp() once
  // its first frame is on the screen: that frame needs only the running scene's pictures.
  void startInWindow(std::unique_ptr<PictureWorkers> workers);
  // The current scene's pictures and the previous scene's at 720p: a scene shows 6 to 20 MB of
  // them with the parts of large pictures kept (the whole game's are about 180 MB), two
  // neighbouring scenes at most 32 MB. Less lowers the window's peak memory but makes going back
  // to the largest scenes read their pictures from disk again.
  static constexpr std::size_t kWindowTextureBudget = std::size_t{32} << 20;
  // Starts `threads` workers (at least one); `cacheFolder` empty keeps nothing on disk. Call once,
  // in progressive mode.
  void startBackground(int threads, const std::filesystem::path& cacheFolder);
  // Queues every scene file's pictures (at the current screen size) for the disk cache, cheapest
  // scene first, in the workers' idle lane. Nothing without a writable cache.
  void warmUp();
  bool warmUpStarted() const { return warmUpStarted_; }
  // The longest the first frame of a newly loaded scene waits for its pictures.
  static constexpr double kSceneWaitMs = 80.0;

  // Pictures handed out as a preview since the last beginFrame: 0 when the frame drawn since
  // showed everything at full size.
  int previewsThisFrame() const { return previewsThisFrame_; }
  // Pixel bytes of the textures held, and the most to keep (0: no limit, the default). Over the
  // limit, textures not drawn in the current scene are let go, least recently drawn first.
  std::size_t textureBytes() const { return textureBytes_; }
  void setTextureBudget(std::size_t bytes);
  // Pictures read back from the disk cache so far (on any thread).
  int diskReads() const;
  // No background work queued or under way.
  bool backgroundIdle() const;
  // The part of a picture rasterised at width x height that the window keeps when `visible`
  // (a share of the picture) is what the screen shows of it: that part with two texels around,
  // cut only along an axis the screen cuts at both ends; the whole when the part saves little.
  static SDL_Rect visiblePartOf(int width, int height, const Rect& visible);

 private:
  struct Sized {
    int side = 0;  // the long side this texture stands for
    TexturePtr texture;
    int width = 0, height = 0;  // texture pixels
    int partX = 0, partY = 0;   // where the texture's part starts in the whole picture
    int fullWidth = 0, fullHeight = 0;
    bool preview = false;
    RowSpan opaqueRows;  // the longest run of texture rows whose pixels are all fully opaque
    std::uint64_t lastScene = 0;  // the scene (load serial) that last drew it
  };
  struct Entry {
    bool read = false;
    bool broken = false;
    std::string path;
    std::string svg;
    std::vector<Sized> sizes;  // ascending by side
    double nsPerPixel = 0.0;   // measured rasterising cost; 0 until known
    bool moves = false;        // was once needed beyond the part kept: kept whole since
  };
  // A full-size rasterisation done band by band.
  struct Upgrade {
    Entry* entry = nullptr;
    int side = 0;
    int boxW = 0, boxH = 0;
    std::optional<SvgFrame> frame;
    double scale = 1.0;  // pixels per SVG unit
    SurfacePtr full;
    int nextRow = 0;
  };

  // A preview in the window whose full size a worker makes.
  struct Awaited {
    std::string name;
    int side = 0;
    int width = 0, height = 0;  // the whole picture's pixels
    SDL_Rect part{};            // the part of them to keep
  };
  // A picture's pixels: the whole, or the part `part` of a whole of width x height.
  struct Pixels {
    SurfacePtr surface;
    SDL_Rect part{};
    int width = 0, height = 0;
  };
  static Pixels wholeOf(SurfacePtr surface);
  // Points `s` at a new texture of the part `part` of `px`, made from `pixels`.
  static void setTexture(Sized& s, TexturePtr texture, const SDL_Rect& part, const Pixels& px,
                         SDL_Surface* pixels);

  // Scene loads are heard only by caches that act on them (a budget, background work), so a
  // screenshot renderer's cache holds no link to the engine's event hub.
  void listen();
  void adoptBackground(std::unique_ptr<PictureWorkers> workers);
  void onScene(const std::string& name) override;
  Picture fromBackground(Entry& entry, const SpriteInfo& info, int side, const Rect* visible);
  // Asks the workers again for the whole of a picture whose pixels came without the part needed
  // (a forecast the scene did not keep to).
  void wantWhole(const Entry& entry, const std::string& key, int width, int height);
  // The part of a picture rasterised at width x height to keep for `visible` (the whole when
  // the window's cropping is off, the picture moves, or the part saves little).
  SDL_Rect partToKeep(const Entry& entry, int width, int height, const Rect* visible) const;
  Picture preview(Entry& entry, int side, int w, int h);
  void collectFinished();
  void evictOverBudget(bool olderScenesToo);
  // Lets go of full-size textures whose key ("sprite@side") is not in `shown`, the scenes drawn
  // longest ago first and the largest first, until `room` bytes are left under the budget.
  void makeRoom(const std::unordered_set<std::string>& shown, std::size_t room);
  // Lets go of the full-size textures `may(name, sized)` allows, the scenes drawn longest ago
  // first and the largest first, until `enough(lastScene of the next one)`.
  template <class May, class Enough>
  void letGo(May may, Enough enough);
  Picture rasterise(Entry& entry, const SpriteInfo& info, int side, const Rect* visible);
  // `visible` (null: all of it) chooses the part kept (see partToKeep) out of the pixels there
  // are, which hold it; previews are kept whole.
  Picture store(Entry& entry, int side, Pixels pixels, bool preview, const Rect* visible = nullptr);
  static Picture pictureOf(const Sized& s);
  void markBroken(Entry& entry, const std::string& problem);
  bool continueUpgrade(Upgrade& u);  // true when finished
  void finishUpgrade(Upgrade& u);
  // The full size of a picture shown as a preview is ready: it takes the preview's place.
  // `keep`: the part of it to keep, which the pixels hold.
  void replacePreview(Entry& entry, int side, Pixels full, const SDL_Rect& keep);
  // A full size of `entry` is on: its other sizes the scene does not draw go, and the budget holds.
  void madeFullSize(Entry& entry, int side);
  double remainingMs() const;
  double costNs(const Entry& e, double pixels) const;
  void measured(Entry& e, double ns, double pixels);

  SDL_Renderer* renderer_;
  Engine* engine_;
  std::unordered_map<std::string, Entry> entries_;  // by sprite name
  std::deque<Upgrade> upgrades_;
  TexturePtr placeholder_;
  TexturePtr white_;
  int rasterisations_ = 0;
  bool progressive_ = false;
  double frameStartMs_ = 0.0;
  double budgetMs_ = 0.0;
  double nsPerPixel_ = 60.0;  // a first guess, refined by every rasterisation

  std::unique_ptr<PictureWorkers> background_;
  bool keepVisibleParts_ = false;
  std::vector<TexturePtr> retired_;  // replaced during a frame, let go at the next one
  bool listening_ = false;
  bool warmUpStarted_ = false;
  std::vector<Awaited> awaited_;
  std::uint64_t sceneSerial_ = 1;
  bool sceneJustLoaded_ = false;
  bool olderScenesHeld_ = false;  // textures of scenes before the previous one may be held
  double waitUntilMs_ = 0.0;
  int previewsThisFrame_ = 0;
  std::size_t textureBytes_ = 0;
  std::size_t textureBudget_ = 0;
};

// The pixel box a picture of catalogue size `size` is rasterised into for long side `side`.
void rasterBox(Vec2 size, int side, int& width, int& height);

}  // namespace bake
