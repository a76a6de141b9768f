// The sprite catalogue: every picture the scenes name, with its file, its size in world units at
// scale 1, and its pivot (normalised picture coordinates from the bottom-left). Sprite ids are
// indexes into the catalogue; -1 means none.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"

namespace bake {

struct SpriteInfo {
  std::string name;
  std::string file;  // relative to the sprite folder
  Vec2 size{1.0f, 1.0f};
  Vec2 pivot{0.5f, 0.5f};
};

class SpriteCatalog {
 public:
  // Returns the new id, or the existing id when the name is there already (the entry is kept).
  int add(SpriteInfo info);
  int idOf(std::string_view name) const;  // -1 when unknown or empty
  const SpriteInfo* info(int id) const;
  const SpriteInfo* find(std::string_view name) const { return info(idOf(name)); }
  const std::vector<SpriteInfo>& all() const { return sprites_; }
  std::string folder;  // where the files are

 private:
  std::vector<SpriteInfo> sprites_;
  std::unordered_map<std::string, int> index_;
};

}  // namespace bake
