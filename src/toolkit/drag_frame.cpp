#include "toolkit/drag_frame.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/guide_arrow.hpp"
#include "toolkit/scene_sound.hpp"
#include "toolkit/touch_button.hpp"

namespace bake {

Vec3 DragFrame::pointerWorldPoint() const {
  const Camera* cam = Camera::main(engine());
  if (!cam)
    throw MissingObject(std::string(typeName()) + " on \"" + gameObject().name() +
                        "\": the scene has no camera");
  const Vec2 p = engine().input().pointerPosition();
  return cam->screenToWorld({p.x, p.y, screenPoint.z});
}

void DragFrame::pointerDown() {
  if (hinting_) {
    // Taken during the hint: the finger has it now.
    stopRoutines();
    hideCueArrow(scene());
    hinting_ = false;
  }
  if (!pressSound.empty()) playSceneSound(scene(), pressSound);
  // Taken while it still slides in, the object follows the finger from now on: its moves end
  // here for good (a paused one would come back at the next release).
  stopMoveTweens(gameObject());
  pressedAt_ = pointerWorldPoint();
  wandered_ = false;
  offset = gameObject().position() - pressedAt_;
  pressRules();
  ActionDownEvent.raise();
}

void DragFrame::pointerDrag() {
  const Vec3 pointer = pointerWorldPoint();
  const Vec2 moved = pointer.xy() - pressedAt_.xy();
  if (moved.x * moved.x + moved.y * moved.y > kTouchSlop * kTouchSlop) wandered_ = true;
  const Vec3 p = pointer + offset;
  gameObject().setPosition({p.x, p.y, 0.0f});
  dragRules({p.x, p.y});
  ActionMoveEvent.raise();
}

void DragFrame::pointerUp() {
  const std::optional<Vec2> target = wandered_ ? std::nullopt : dropTarget();
  if (!releaseSound.empty() && !target) playSceneSound(scene(), releaseSound);
  engine().input().setCursorVisible(true);
  releaseRules();
  // A tap on an object still to be dragged: show the way.
  if (target && isActiveAndEnabled() && !removed()) startRoutine(slideToward(*target));
  ActionUpEvent.raise();
}

Routine DragFrame::slideToward(Vec2 target) {
  hinting_ = true;
  showCueArrowAt(scene(), target);
  const Vec3 rest = gameObject().position();
  Vec2 way = target - rest.xy();
  const float length = std::sqrt(way.x * way.x + way.y * way.y);
  // Never much more than a quarter of the way, so the slide itself never reaches the target.
  const float reach = std::min(kHintDistance, length * 0.25f);
  way = length > 0.0f ? Vec2{way.x / length * reach, way.y / length * reach} : Vec2{};
  const double began = engine().time().game;
  for (;;) {
    const float k = static_cast<float>((engine().time().game - began) / kHintSeconds);
    if (k >= 1.0f) break;
    const float out = std::sin(std::numbers::pi_v<float> * k);
    gameObject().setPosition({rest.x + way.x * out, rest.y + way.y * out, rest.z});
    co_await nextFrame();
  }
  gameObject().setPosition(rest);
  hideCueArrow(scene());
  hinting_ = false;
}

void DragFrame::drop(bool removeCollider) {
  // Whatever moved the object before (a slide-in it was grabbed from, a delayed one still to
  // come) would carry it off again: from here only the drop's own placement and the step's
  // tweens move it.
  stopMoveTweens(gameObject());
  setEnabled(false);
  removeSelf();
  if (removeCollider)
    if (auto* box = gameObject().get<BoxCollider>()) gameObject().remove(*box);
}

void DragFrame::returnTo(Vec2 localXY) {
  gameObject().setLocalPosition({localXY.x, localXY.y, 0.0f});
}

}  // namespace bake
