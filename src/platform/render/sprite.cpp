/*
 * Ties sprites to the catalogue by name and keeps the texture offsets that materials share. A
 * sprite stores only its picture's name and looks the rest up when asked, so size, bounds and id
 * follow a name change at once. A missing catalogue or unknown name doesn't stop anything: the
 * queries fall back to a unit square, a centred pivot or id -1.
 */
#include "platform/render/sprite.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

namespace {
// Null means either no catalogue or no such name; callers treat both alike.
const SpriteInfo* lookUp(const Sprite& s) {
  const auto* catalog = s.engine().findService<SpriteCatalog>();
  return catalog ? catalog->find(s.sprite) : nullptr;
}
}  // namespace

void Sprite::configure(Fields& f) {
  f.get("sprite", sprite);
  f.get("color", color);
  f.get("sortingOrder", sortingOrder);
  f.get("flipX", flipX);
  f.get("material", material);
}

void Sprite::awake() {
  if (sprite.empty()) return;
  const auto* catalog = engine().findService<SpriteCatalog>();
  // Without a catalogue nothing is reported, since the name can't be judged.
  if (catalog && catalog->idOf(sprite) < 0)
    engine().log().error("sprite \"" + sprite + "\" of \"" + gameObject().name() +
                         "\" is not in the sprite catalogue");
}

void Sprite::setSpriteId(int id) {
  // `spriteId` gives -1 when there is no catalogue, so passing such an id on to another sprite
  // keeps its picture and logs nothing.
  if (id == -1) return;
  const auto* catalog = engine().findService<SpriteCatalog>();
  const SpriteInfo* info = catalog ? catalog->info(id) : nullptr;
  // A missing catalogue ends up here as well, and the old picture stays.
  if (!info) {
    engine().log().error("sprite id " + std::to_string(id) + " set on \"" + gameObject().name() +
                         "\" is not in the sprite catalogue");
    return;
  }
  sprite = info->name;
}

int Sprite::spriteId() const {
  const auto* catalog = engine().findService<SpriteCatalog>();
  return catalog ? catalog->idOf(sprite) : -1;
}

Vec2 Sprite::size() const {
  const SpriteInfo* info = lookUp(*this);
  return info ? info->size : Vec2{1.0f, 1.0f};
}

Rect Sprite::localBounds() const {
  const SpriteInfo* info = lookUp(*this);
  const Vec2 sz = info ? info->size : Vec2{1.0f, 1.0f};
  const Vec2 pivot = info ? info->pivot : Vec2{0.5f, 0.5f};
  // A flipped picture is mirrored about its pivot.
  const float px = flipX ? 1.0f - pivot.x : pivot.x;
  // A 2 x 1 picture with pivot (0.25, 0.5) covers x -0.5 to 1.5; flipped, the pivot counts as 0.75
  // and it covers -1.5 to 0.5. The y range is -0.5 to 0.5 both times.
  return {-px * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

void ClippedSprite::configure(Fields& f) {
  Sprite::configure(f);
  f.get("clip", clip);
}

Vec2 Materials::offset(const std::string& material) const {
  auto it = std::find_if(offsets_.begin(), offsets_.end(),
                         [&](const auto& e) { return e.first == material; });
  // A material that was never given an offset reads as the default one, without an entry being
  // added.
  return it == offsets_.end() ? Vec2{} : it->second;
}

// The search before adding keeps one entry per name, which the lookup relies on because it stops
// at the first match.
void Materials::setOffset(const std::string& material, Vec2 offset) {
  auto it = std::find_if(offsets_.begin(), offsets_.end(),
                         [&](const auto& e) { return e.first == material; });
  if (it == offsets_.end()) {
    offsets_.emplace_back(material, offset);
  } else {
    it->second = offset;
  }
}

}  // namespace bake
