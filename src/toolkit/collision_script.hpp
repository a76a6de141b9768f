// A trigger that swallows what enters it: it logs the meeting, destroys the other object, and
// when that was one of the cracks ("crack1" to "crack11") starts a crack particle burst.
#pragma once

#include <string_view>

#include "platform/core/component.hpp"

namespace bake {

class CollisionScript : public Component {
 public:
  std::string_view typeName() const override { return "CollisionScript"; }
  void triggerEnter(BoxCollider& other) override;
};

// "crack1" to "crack11", exactly.
bool isCrackName(std::string_view name);

}  // namespace bake
