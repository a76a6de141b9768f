// A line (or a few lines, split at '\n') of text in the scene, drawn by the front end with the
// game's font.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

class TextMesh : public Component {
 public:
  enum class Anchor { Left, Center, Right };
  std::string_view typeName() const override { return "TextMesh"; }
  bool runsEachFrame() const override { return typeid(*this) != typeid(TextMesh); }
  void configure(Fields& f) override;

  std::string text;
  Color color{0.23f, 0.15f, 0.1f, 1.0f};
  float characterSize = 0.4f;  // line height in world units at scale 1
  float maxWidth = 0.0f;       // wrap width in world units; 0 = no wrapping
  Anchor anchor = Anchor::Center;
  int sortingOrder = 0;
  bool bold = false;
};

}  // namespace bake
