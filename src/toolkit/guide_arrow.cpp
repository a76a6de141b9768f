/*
 * Restarts a pointing arrow at a new spot: old motion is cleared while the arrow is hidden, so no
 * running tween can pull it off the position set next.
 */
#include "toolkit/guide_arrow.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/arrow_effects.hpp"

namespace bake {

void guideArrowTo(Scene& scene, std::string_view arrowName, float pX, float pY) {
  scene.engine().log().info("in down arrow");
  GameObject& arrow = scene.require(arrowName);
  arrow.require<Sprite>().hide();
  stopTweens(arrow);
  if (auto* down = arrow.get<DownArrowEffect>()) arrow.remove(*down);
  if (auto* left = arrow.get<LeftArrowEffect>()) arrow.remove(*left);
  arrow.setPosition({pX, pY, 0.0f});
  arrow.add<DownArrowEffect>();
  arrow.require<Sprite>().show();
}

}  // namespace bake
