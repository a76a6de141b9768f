// Draws the engine's frame on the page's 2D canvas, in the order the SDL front end draws it
// (collectDrawItems: sorting order, then depth, then scene order), with the same placement of
// sprites (pivot, flips, rotation, scale, colour and alpha, clips and scrolled materials), texts
// and particles. The frame is built here as one array of commands and run by the page in one call.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/draw_list.hpp"

namespace bake {

class Camera;
struct SpriteInfo;
class SpriteCatalog;

namespace web {

// One drawing command: kDrawStride floats. Pictures and texts are drawn into the rectangle
// (-w/2, -h/2, w, h) under the canvas transform (a b c d e f), from the part (sx, sy, sw, sh) of
// the picture in fractions of its size (y from the top).
enum class DrawKind { Clear = 0, Picture = 1, Text = 2, Square = 3 };
constexpr int kDrawStride = 18;

// The long side, in pixels, at which a picture needed `pixels` long is rasterised: steps of 32 px
// up to 256, then an eighth of the power of two below (as the window does), so a shrinking or
// popping tween reuses one raster.
int rasterSize(float pixels);

class WebDrawer {
 public:
  explicit WebDrawer(Engine& engine) : engine_(&engine) {}

  // Builds the frame's commands (asking the browser for the pictures they need) and, when
  // `present`, hands them to the canvas.
  void draw(bool present = true);
  // Pictures of the last frame that the browser is still decoding.
  int pending() const;
  // Items drawn by the last draw().
  int drawnItems() const { return drawn_; }

 private:
  struct View;
  struct Sized {
    int side = 0;
    int handle = -1;
  };
  struct Entry {
    bool read = false;
    bool broken = false;
    std::string path;
    std::vector<Sized> sizes;  // ascending by side
  };
  struct TextEntry {
    int handle = -1;
    int width = 0, height = 0, linePixels = 0;
  };

  int picture(const SpriteCatalog& catalog, const SpriteInfo& info, float pixelW, float pixelH);
  void markBroken(Entry& entry, const std::string& problem);
  void takeFailures();
  void drawSprite(const View& view, const Sprite& sprite, const Rect* clip);
  void drawText(const View& view, const TextMesh& text);
  void drawParticles(const View& view, const ParticleEmitter& emitter);
  void reportUnknown(const std::string& sprite, const std::string& object);
  void push(DrawKind kind, int handle, Rect source, float w, float h, const float m[6], Color c);

  Engine* engine_;
  std::vector<DrawItem> items_;
  std::vector<float> commands_;
  std::unordered_map<std::string, Entry> entries_;                    // by sprite name
  using TextKey = std::tuple<std::string, int, int, int, bool, int>;  // ..., colour
  std::map<TextKey, TextEntry> texts_;
  int drawn_ = 0;
};

}  // namespace web
}  // namespace bake
