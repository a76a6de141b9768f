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
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/frontend/sdl/sdl_handles.hpp"
#include "platform/frontend/sdl/svg_frame.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture pixels
  int height = 0;
  bool placeholder = false;
};

// The long side, in pixels, at which a picture needed `pixels` long is rasterised.
int rasterSize(float pixels);

// Rasterises SVG text into a box of width x height pixels (the picture keeps its own aspect
// inside it). Null with `error` set when the text is not a drawable SVG or draws nothing.
SurfacePtr rasteriseSvg(const std::string& svg, int width, int height, std::string& error);

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, Engine& engine) : renderer_(renderer), engine_(&engine) {}

  // The picture of catalogue entry `info` for a sprite that covers pixelWidth x pixelHeight on
  // the screen. `info` null (a name the catalogue lacks) gives the placeholder.
  Picture get(const SpriteCatalog& catalog, const SpriteInfo* info, float pixelWidth,
              float pixelHeight);
  // A magenta and white checker, drawn in place of a missing picture.
  Picture placeholder();
  // A small white square (particles without a picture).
  Picture white();

  void setProgressive(bool on) { progressive_ = on; }
  // Starts a frame with `budgetMs` of rasterising (progressive mode), spending it first on the
  // full sizes that previews stand in for.
  void beginFrame(double budgetMs);
  // Previews still waiting for their full size.
  std::size_t pendingUpgrades() const { return upgrades_.size(); }

  // How many rasterisations ran so far, previews and bands included.
  int rasterisations() const { return rasterisations_; }

 private:
  struct Sized {
    int side = 0;  // the long side this texture stands for
    TexturePtr texture;
    int width = 0, height = 0;
    bool preview = false;
  };
  struct Entry {
    bool read = false;
    bool broken = false;
    std::string path;
    std::string svg;
    std::vector<Sized> sizes;  // ascending by side
    double nsPerPixel = 0.0;   // measured rasterising cost; 0 until known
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

  Picture rasterise(Entry& entry, const SpriteInfo& info, int side);
  Picture store(Entry& entry, int side, SurfacePtr surface, bool preview);
  void markBroken(Entry& entry, const std::string& problem);
  bool continueUpgrade(Upgrade& u);  // true when finished
  void finishUpgrade(Upgrade& u);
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
};

}  // namespace bake
