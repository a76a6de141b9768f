/*
 * Copies the text's named settings from the given fields into its members.
 */
#include "platform/render/text_mesh.hpp"

#include "platform/core/fields.hpp"

namespace bake {

void TextMesh::configure(Fields& f) {
  f.get("text", text);
  f.get("color", color);
  f.get("characterSize", characterSize);
  f.get("maxWidth", maxWidth);
  int a = static_cast<int>(anchor);
  // The names follow the order of Anchor, so index 1, "center", casts to Anchor::Center.
  if (f.getChoice("anchor", {"left", "center", "right"}, a)) anchor = static_cast<Anchor>(a);
  f.get("sortingOrder", sortingOrder);
  f.get("bold", bold);
}

}  // namespace bake
