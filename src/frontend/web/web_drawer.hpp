// Draws the engine's frame on the page's 2D canvas through drawScene, the walk and placement the
// window draws by too. The frame is built here as one array of commands and run by the page in
// one call.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/scene_draw.hpp"

namespace bake {

namespace web {

// One drawing command: kDrawStride floats. Pictures and texts are drawn into the rectangle
// (-w/2, -h/2, w, h) under the canvas transform (a b c d e f), from the part (sx, sy, sw, sh) of
// the picture in fractions of its size (y from the top).
enum class DrawKind { Clear = 0, Picture = 1, Text = 2, Square = 3 };
constexpr int kDrawStride = 18;

class WebDrawer : private SceneDrawHooks {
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
  void clear(Color background) override;
  bool sprite(const SpriteCatalog* catalog, const SpriteInfo* info, float pixelWidth,
              float pixelHeight, Color color, bool& scrolls) override;
  void spritePiece(Rect source, const ScreenPlace& place, Color color) override;
  TextExtent measureText(const TextMesh& text, float linePixels, float wrapPixels) override;
  void text(const ScreenPlace& place, Color color) override;
  void particle(const SpriteCatalog* catalog, const SpriteInfo* info, bool plain,
                const ScreenPlace& place, Color color) override;
  void push(DrawKind kind, int handle, Rect source, float w, float h, const float m[6], Color c);
  // The same, under the canvas transform that puts the rectangle at `place`.
  void push(DrawKind kind, int handle, Rect source, const ScreenPlace& place, Color c);

  Engine* engine_;
  std::vector<DrawItem> items_;
  std::vector<float> commands_;
  std::unordered_map<std::string, Entry> entries_;                    // by sprite name
  using TextKey = std::tuple<std::string, int, int, int, bool, int>;  // ..., colour
  std::map<TextKey, TextEntry> texts_;
  int drawn_ = 0;
  int sprite_ = -1;  // the picture of the sprite being drawn (-1: the placeholder)
  int text_ = -1;    // the text measured last
};

}  // namespace web
}  // namespace bake
