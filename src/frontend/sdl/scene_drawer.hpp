// Draws the engine's current frame with an SDL_Renderer: the one drawing path of the window and
// of the screenshots. The renderer's output must be engine.screenSize() pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/sdl_handles.hpp"
#include "frontend/sdl/text_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/covered_rows.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/scene_draw.hpp"

namespace bake {

// One texture copy as the drawer made it: enough to make the same copy with SDL alone.
struct DrawCall {
  SDL_Texture* texture = nullptr;
  bool wholeTexture = true;  // else `source` is the part copied
  SDL_Rect source{};
  SDL_FRect target{};
  double angle = 0.0;  // degrees, clockwise on the screen
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
};

// The walk and the placement are drawScene's; this drawer makes the SDL copies.
class SceneDrawer : private SceneDrawHooks {
 public:
  SceneDrawer(SDL_Renderer* renderer, Engine& engine);
  ~SceneDrawer() override;
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Clears with the main camera's background colour and draws every visible item.
  void draw();

  // Progressive pictures (the window): rasterising keeps to a time budget each frame, and large
  // pictures show a preview until their full size is ready. Off by default (screenshots).
  // The window's frames also leave out the rows of a copy that opaque copies drawn after it
  // hide, and copy the opaque rows of a picture without blending: the same pixels, with a clip
  // on whole rows, which an OpenGL renderer applies exactly.
  void setProgressive(bool on);
  // Whether hidden rows are left out (on with progressive pictures; never with SDL's software
  // renderer); the tests and benchmarks compare.
  void setLeaveOutHidden(bool on);
  bool leavesOutHidden() const { return holdCopies_; }
  // Copies of the last draw() clipped or left out because what was drawn after them hides them.
  int hiddenCopies() const { return hiddenCopies_; }
  static constexpr double kFirstFrameBudgetMs = 8.0;
  static constexpr double kFrameBudgetMs = 6.0;

  // While set, every copy of the following draws is also appended to `calls` (benchmarks replay
  // them with SDL alone); null stops it. The textures belong to this drawer's caches.
  void recordCalls(std::vector<DrawCall>* calls) { recorded_ = calls; }

  PictureCache& pictures() { return pictures_; }
  TextCache& texts() { return texts_; }
  // Items drawn by the last draw() (after culling hidden and off-screen ones).
  int drawnItems() const { return drawn_; }

 private:
  void clear(Color background) override;
  void visiblePart(const Rect* part) override;
  bool sprite(const SpriteCatalog* catalog, const SpriteInfo* info, float pixelWidth,
              float pixelHeight, Color color, bool& scrolls) override;
  void spritePiece(Rect source, const ScreenPlace& place, Color color) override;
  TextExtent measureText(const TextMesh& text, float linePixels, float wrapPixels) override;
  void text(const ScreenPlace& place, Color color) override;
  void particle(const SpriteCatalog* catalog, const SpriteInfo* info, bool plain,
                const ScreenPlace& place, Color color) override;
  // `opaque`: the texture rows of the picture that are opaque all across (empty: none known).
  void copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
            SDL_RendererFlip flip, RowSpan opaque = {});
  // The window's frame: the copies held back until the whole frame is known.
  struct Held {
    DrawCall call;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    RowSpan own;  // screen rows this copy paints opaque
  };
  void drawHeld();
  void issue(const Held& h, RowSpan clip, bool blend);

  SDL_Renderer* renderer_;
  Engine* engine_;
  PictureCache pictures_;
  TextCache texts_;
  std::vector<DrawItem> items_;
  std::vector<DrawCall>* recorded_ = nullptr;
  Picture sprite_;               // the picture of the sprite being drawn
  std::optional<Rect> visible_;  // the part of the next sprite's picture on the screen
  SDL_Texture* text_ = nullptr;  // the text measured last
  bool firstFrame_ = true;
  bool holdCopies_ = false;
  int hiddenCopies_ = 0;
  std::vector<Held> held_;
  std::vector<RowSpan> heldRows_, heldCovers_;
  std::vector<std::vector<RowSpan>> shownRows_;
  int drawn_ = 0;
};

}  // namespace bake
