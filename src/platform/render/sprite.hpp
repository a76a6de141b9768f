// Sprites: a picture from the catalogue drawn at the object's transform, tinted by a colour, in
// draw order by sorting order, then depth (nearer the camera on top), then scene order.
#pragma once

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

class Sprite : public Component {
 public:
  std::string_view typeName() const override { return "Sprite"; }
  bool runsEachFrame() const override { return typeid(*this) != typeid(Sprite); }
  void configure(Fields& f) override;
  // Reports a sprite name that the catalogue lacks (once, when the sprite wakes).
  void awake() override;

  std::string sprite;  // catalogue name; empty draws nothing
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  // Objects drawn with the same material share its texture offset (see Materials).
  std::string material;

  void show() { color = Color::white(1.0f); }
  void hide() { color = Color::white(0.0f); }
  void setSprite(std::string name) { sprite = std::move(name); }
  // Sets the picture by catalogue id; -1 leaves it as it is.
  void setSpriteId(int id);
  int spriteId() const;
  // Size in world units at scale 1 (from the catalogue; 1 x 1 when unknown) and the local
  // rectangle it covers around the pivot.
  Vec2 size() const;
  Rect localBounds() const;
  const std::string& materialName() const { return material.empty() ? sprite : material; }
};

// A sprite that shows only the part of its picture inside `clip` (normalised picture coordinates,
// x 0..1 from the left, y 0..1 from the bottom). The loading bars use x 0, y 0, width w, height 1.
class ClippedSprite : public Sprite {
 public:
  std::string_view typeName() const override { return "ClippedSprite"; }
  bool runsEachFrame() const override { return typeid(*this) != typeid(ClippedSprite); }
  void configure(Fields& f) override;
  Rect clip{0.0f, 0.0f, 1.0f, 1.0f};
};

// Texture offsets by material name, shared by every sprite of that material (scrolling
// backgrounds). An engine service.
class Materials {
 public:
  Vec2 offset(const std::string& material) const;
  void setOffset(const std::string& material, Vec2 offset);

 private:
  std::vector<std::pair<std::string, Vec2>> offsets_;
};

}  // namespace bake
