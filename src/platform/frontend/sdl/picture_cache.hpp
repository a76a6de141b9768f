// Sprite pictures as textures of one renderer. Each SVG is read once and rasterised at the pixel
// size the screen needs, rounded up to a step, and kept for the run; a picture drawn smaller
// reuses a texture up to twice its size, so shrinking and popping tweens do not rasterise again
// and again. A missing or broken picture is reported once and drawn as a checker placeholder.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/frontend/sdl/sdl_handles.hpp"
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

  // How many rasterisations ran so far (benchmarks and tests watch it).
  int rasterisations() const { return rasterisations_; }

 private:
  struct Entry {
    bool read = false;
    bool broken = false;
    std::string svg;
    std::vector<std::pair<int, TexturePtr>> sizes;  // long side -> texture, ascending
  };
  Picture rasterise(Entry& entry, const std::string& path, const SpriteInfo& info, int longSide);
  void markBroken(Entry& entry, const std::string& path, const std::string& problem);

  SDL_Renderer* renderer_;
  Engine* engine_;
  std::unordered_map<std::string, Entry> entries_;  // by sprite name
  TexturePtr placeholder_;
  TexturePtr white_;
  int rasterisations_ = 0;
};

}  // namespace bake
