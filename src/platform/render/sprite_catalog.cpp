/*
 * Keeps the pictures in one vector that only grows, so a position serves as a lasting id, and maps
 * each name to its position for lookups.
 */
#include "platform/render/sprite_catalog.hpp"

namespace bake {

int SpriteCatalog::add(SpriteInfo info) {
  if (auto it = index_.find(info.name); it != index_.end()) return it->second;
  const int id = static_cast<int>(sprites_.size());
  // The index copies the name before the move below takes it out of info.
  index_.emplace(info.name, id);
  sprites_.push_back(std::move(info));
  return id;
}

int SpriteCatalog::idOf(std::string_view name) const {
  if (name.empty()) return -1;
  auto it = index_.find(std::string(name));
  return it == index_.end() ? -1 : it->second;
}

const SpriteInfo* SpriteCatalog::info(int id) const {
  if (id < 0 || id >= static_cast<int>(sprites_.size())) return nullptr;
  return &sprites_[static_cast<std::size_t>(id)];
}

}  // namespace bake
