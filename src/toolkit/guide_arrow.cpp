/*
 * Points at places in a scene with a downward arrow. Every placing goes through restartBob(),
 * which clears the old motion before it moves the arrow and starts a new bob. The cue arrow is
 * looked up by name on each call, so no pointer to it is kept between calls. It counts as shown
 * while its sprite's alpha is above 0, and hiding it leaves the object in the scene for the next
 * use.
 */
#include "toolkit/guide_arrow.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/arrow_effects.hpp"

namespace bake {

namespace {
// The arrow's picture is 1.0 high with its pivot in the middle: its tip lies half of that below.
constexpr float kTipBelowCentre = 0.5f;
// The highest the cue arrow's centre goes, so that it stays on the screen.
constexpr float kHighestCentre = 2.45f;

void restartBob(GameObject& arrow, Vec2 at) {
  // The old tweens go before the move, since one left running could carry the arrow away from its
  // new place.
  stopTweens(arrow);
  if (auto* down = arrow.get<DownArrowEffect>()) arrow.remove(*down);
  if (auto* left = arrow.get<LeftArrowEffect>()) arrow.remove(*left);
  arrow.setPosition({at.x, at.y, 0.0f});
  arrow.add<DownArrowEffect>();
}

GameObject* findCueArrow(const Scene& scene) {
  return scene.findAny(kCueArrow);
}
}  // namespace

void guideArrowTo(Scene& scene, std::string_view arrowName, float pX, float pY) {
  scene.engine().log().info("in down arrow");
  GameObject& arrow = scene.require(arrowName);
  arrow.require<Sprite>().hide();
  restartBob(arrow, {pX, pY});
  arrow.require<Sprite>().show();
}

void showCueArrowAt(Scene& scene, Vec2 point) {
  GameObject* arrow = findCueArrow(scene);
  if (!arrow) {
    arrow = &scene.create(std::string(kCueArrow));
    Sprite& s = arrow->add<Sprite>();
    s.setSprite("arrow_down");
    s.sortingOrder = kCueArrowOrder;
  }
  // A point at y 1.0 puts the centre at 1.5; from y 1.95 upwards the centre stays at 2.45.
  const Vec2 centre{point.x, std::min(point.y + kTipBelowCentre, kHighestCentre)};
  // IdleCue comes here every frame while its cue shows, so restarting each time would keep the
  // arrow from ever bobbing. The height may differ by up to 0.25 because the bob itself moves the
  // arrow.
  const Sprite& s = arrow->require<Sprite>();
  // Already pointing there: it keeps bobbing as it is.
  if (s.color.a > 0.0f && arrow->get<DownArrowEffect>() &&
      std::abs(arrow->position().x - centre.x) < 1e-4f &&
      std::abs(arrow->position().y - centre.y) <= 0.25f)
    return;
  restartBob(*arrow, centre);
  arrow->require<Sprite>().show();
}

void showCueArrowOver(Scene& scene, const GameObject& object) {
  Vec2 top = object.position().xy();
  if (const auto* box = object.get<BoxCollider>()) {
    top = box->worldCenter().xy();
    for (Vec2 c : box->worldCorners()) top.y = std::max(top.y, c.y);
  }
  showCueArrowAt(scene, top);
}

void hideCueArrow(Scene& scene) {
  GameObject* arrow = findCueArrow(scene);
  if (!arrow) return;
  stopTweens(*arrow);
  if (auto* down = arrow->get<DownArrowEffect>()) arrow->remove(*down);
  arrow->require<Sprite>().hide();
}

bool cueArrowShown(const Scene& scene) {
  const GameObject* arrow = findCueArrow(scene);
  if (!arrow) return false;
  const auto* s = arrow->get<Sprite>();
  return s && s->color.a > 0.0f;
}

}  // namespace bake
