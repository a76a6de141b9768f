// The one drawing walk of both front ends: the camera's view of the frame, the draw order
// (collectDrawItems), and where each sprite, text and particle lands on the screen (pivot, flips,
// rotation, scale, clips and scrolled materials, culling what lies off the screen). A front end
// gives the few hooks that touch its own API (clear the screen, find a picture, copy a piece of
// it, measure and put a text, put a particle); problems met on the way (no camera, a sprite
// missing from the catalogue) are reported once per engine.
#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/draw_list.hpp"

namespace bake {

class SpriteCatalog;
struct SpriteInfo;

// A part of a picture drawn into a part of a sprite's rectangle, both in normalised picture
// coordinates (x from the left, y from the bottom).
struct PicturePiece {
  Rect source;
  Rect target;
};

struct PieceList {
  PicturePiece pieces[4];
  int count = 0;
};

// The pieces that show `clip` of a picture whose texture is shifted by `offset` (material
// offsets wrap around, so a scrolled picture is drawn in up to four pieces).
PieceList picturePieces(Rect clip, Vec2 offset);

// Where a rectangle lands on the screen, in pixels with y down: centred on `centre`, `width` x
// `height`, turned `degrees` clockwise, mirrored as asked.
struct ScreenPlace {
  Vec2 centre;
  float width = 0.0f, height = 0.0f;
  float degrees = 0.0f;
  bool mirrorX = false, mirrorY = false;
};

// A text's picture as the front end made it: whole-pixel lines of `linePixels`.
struct TextExtent {
  int width = 0, height = 0, linePixels = 0;
};

class SceneDrawHooks {
 public:
  virtual ~SceneDrawHooks() = default;
  virtual void clear(Color background) = 0;
  // The part of the next sprite's picture that lies on the screen (x from the left, y from the
  // top, 0 to 1), for a sprite drawn upright, whole and unscrolled; null: any part may show.
  virtual void visiblePart(const Rect* part) { (void)part; }
  // The picture of a sprite about to be drawn `pixelWidth` x `pixelHeight` (`info` null: not in
  // the catalogue, the placeholder). False: nothing of it is drawn. `scrolls`: the sprite's
  // material offset applies (not to a placeholder).
  virtual bool sprite(const SpriteCatalog* catalog, const SpriteInfo* info, float pixelWidth,
                      float pixelHeight, Color color, bool& scrolls) = 0;
  // One piece of that picture: `source` in normalised picture coordinates (y from the bottom).
  virtual void spritePiece(Rect source, const ScreenPlace& place, Color color) = 0;
  // The text's picture at `linePixels` a line, wrapped at `wrapPixels` (0: not wrapped); a
  // linePixels of 0 or less: nothing to draw.
  virtual TextExtent measureText(const TextMesh& text, float linePixels, float wrapPixels) = 0;
  // The text measured last, put on the screen.
  virtual void text(const ScreenPlace& place, Color color) = 0;
  // A particle: the picture `info`; or, with `plain`, a square of its colour; or neither, the
  // placeholder (the emitter's sprite is not in the catalogue).
  virtual void particle(const SpriteCatalog* catalog, const SpriteInfo* info, bool plain,
                        const ScreenPlace& place, Color color) = 0;
};

struct SceneDrawn {
  bool camera = false;  // false: the scene has no camera, only the clear was drawn
  int items = 0;        // sprites, texts and emitters drawn (after culling)
};

// Clears with the main camera's background colour and draws every visible item through
// `hooks`. `items` is the caller's, kept from frame to frame.
SceneDrawn drawScene(Engine& engine, std::vector<DrawItem>& items, SceneDrawHooks& hooks);

}  // namespace bake
