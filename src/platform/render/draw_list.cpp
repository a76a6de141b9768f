/*
 * Walks the scene tree from its roots, turns drawable components into flat items and sorts them
 * for painting back to front. The walk numbers objects and components as it goes, and those
 * numbers later settle ties in the sort. Each item keeps a plain pointer to its component, so a
 * list is good only while those components live; collect it again after the scene changes.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>

#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"

namespace bake {

// The casts here and below are unchecked: look at `kind` first and call only the accessor that
// matches it.
Sprite& DrawItem::sprite() const {
  return static_cast<Sprite&>(*component);
}
ClippedSprite& DrawItem::clipped() const {
  return static_cast<ClippedSprite&>(*component);
}
TextMesh& DrawItem::text() const {
  return static_cast<TextMesh&>(*component);
}
ParticleEmitter& DrawItem::particles() const {
  return static_cast<ParticleEmitter&>(*component);
}

namespace {

// std::sort doesn't keep equal items in their old order, so the last two keys make the order
// total. No two items share both numbers, and overlapping pictures therefore don't swap places
// between frames.
bool drawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.sceneOrder != b.sceneOrder) return a.sceneOrder < b.sceneOrder;
  return a.componentOrder < b.componentOrder;
}

// Hidden subtrees are skipped whole, so the walk does not ask every object for its ancestors.
void visit(GameObject& o, std::size_t& order, std::vector<DrawItem>& out) {
  if (!o.activeSelf() || o.goingAway()) return;
  // Taken before the children are visited, so a parent with equal sorting order and depth is
  // painted before its children.
  const std::size_t here = order++;
  float depth = 0.0f;
  bool depthKnown = false;
  std::size_t index = 0;
  for (const auto& owned : o.components()) {
    Component* c = owned.get();
    // Counted before the skips below, so disabling one component doesn't renumber the others.
    const std::size_t componentOrder = index++;
    if (c->removed() || !c->enabled()) continue;
    DrawItem item;
    // ClippedSprite derives from Sprite and must be tested first; otherwise it would be listed as
    // a plain Sprite and lose its clip.
    if (auto* clipped = dynamic_cast<ClippedSprite*>(c)) {
      item.kind = DrawItem::Kind::ClippedSprite;
      item.sortingOrder = clipped->sortingOrder;
    } else if (auto* sprite = dynamic_cast<Sprite*>(c)) {
      item.kind = DrawItem::Kind::Sprite;
      item.sortingOrder = sprite->sortingOrder;
    } else if (auto* text = dynamic_cast<TextMesh*>(c)) {
      item.kind = DrawItem::Kind::Text;
      item.sortingOrder = text->sortingOrder;
    } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c)) {
      if (emitter->particles().empty()) continue;
      item.kind = DrawItem::Kind::Particles;
      item.sortingOrder = emitter->sortingOrder;
    } else {
      continue;
    }
    // The world position is fetched at most once per object, and not at all for objects that draw
    // nothing.
    if (!depthKnown) {
      depth = o.position().z;
      depthKnown = true;
    }
    item.component = c;
    item.depth = depth;
    item.sceneOrder = here;
    item.componentOrder = componentOrder;
    out.push_back(item);
  }
  for (std::size_t i = 0; i < o.children().size(); ++i) visit(*o.children()[i], order, out);
}

}  // namespace

void collectDrawItems(Engine& engine, std::vector<DrawItem>& out) {
  out.clear();
  // One counter runs through all roots, which keeps the scene order unique across the whole scene.
  std::size_t order = 0;
  for (std::size_t i = 0; i < engine.scene().roots().size(); ++i)
    visit(*engine.scene().roots()[i], order, out);
  std::sort(out.begin(), out.end(), drawsBefore);
}

}  // namespace bake
