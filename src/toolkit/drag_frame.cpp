#include "toolkit/drag_frame.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.hpp"
#include "platform/core/play_options.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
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
  // Lifted by a tap, or on its way there, and now taken by the finger: the finger's from here.
  if (lifted_ || carrying_) {
    stopRoutines();
    putDown();
    carrying_ = false;
  }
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
  const bool tapToCarry = tapToMove(engine());
  const std::optional<Vec2> target =
      wandered_ ? std::nullopt : (tapToCarry ? tapTarget() : dropTarget());
  if (!releaseSound.empty() && !target) playSceneSound(scene(), releaseSound);
  engine().input().setCursorVisible(true);
  releaseRules();
  // A tap on an object still to be dragged: show the way, or lift it to be carried there.
  if (target && isActiveAndEnabled() && !removed()) {
    if (tapToCarry)
      startRoutine(liftedUntilPress(*target));
    else
      startRoutine(slideToward(*target));
  }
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

Routine DragFrame::liftedUntilPress(Vec2 target) {
  lifted_ = true;
  // A pulse that says "take me" would size it over the lift: it rests while the thing is lifted.
  heldPulse_ = false;
  if (const auto* runner = engine().findSystem<TweenRunner>())
    for (const Tween* t : runner->tweensOf(gameObject())) heldPulse_ = heldPulse_ || !t->paused;
  if (heldPulse_) pauseTweens(gameObject());
  restScale_ = gameObject().localScale();
  gameObject().setLocalScale({restScale_.x * kLiftScale, restScale_.y * kLiftScale, restScale_.z});
  showCueArrowAt(scene(), target);
  // The press that lifted it is over; wait for the next one.
  do {
    co_await nextFrame();
  } while (!engine().input().pointerWentDown());
  const Vec2 off = pointerWorldPoint().xy() - target;
  putDown();
  // A press that took up another thing to drag is that thing's: this one only goes down.
  const auto* pointer = engine().findSystem<PointerSystem>();
  const GameObject* pressed = pointer ? pointer->pressedObject() : nullptr;
  if (pressed && pressed != &gameObject() && pressed->get<DragFrame>()) co_return;
  if (off.x * off.x + off.y * off.y <= kPlaceReach * kPlaceReach) startRoutine(carryTo(target));
}

Routine DragFrame::carryTo(Vec2 target) {
  // As a finger would: the press, a glide with the rules seeing every position, a release where
  // it did not drop.
  carrying_ = true;
  if (!pressSound.empty()) playSceneSound(scene(), pressSound);
  stopMoveTweens(gameObject());
  pressRules();
  ActionDownEvent.raise();
  const Vec2 from = gameObject().position().xy();
  const double began = engine().time().game;
  for (;;) {
    co_await nextFrame();
    const float k =
        std::min(1.0f, static_cast<float>((engine().time().game - began) / kCarrySeconds));
    const Vec2 p{from.x + (target.x - from.x) * k, from.y + (target.y - from.y) * k};
    gameObject().setPosition({p.x, p.y, 0.0f});
    dragRules(p);
    ActionMoveEvent.raise();
    if (removed() || !enabled()) co_return;  // dropped
    if (k >= 1.0f) break;
  }
  co_await nextFrame();
  carrying_ = false;
  if (removed() || !enabled()) co_return;
  if (!releaseSound.empty()) playSceneSound(scene(), releaseSound);
  releaseRules();
  ActionUpEvent.raise();
}

void DragFrame::putDown() {
  if (!lifted_) return;
  lifted_ = false;
  gameObject().setLocalScale(restScale_);
  if (heldPulse_) resumeTweens(gameObject());
  hideCueArrow(scene());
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
