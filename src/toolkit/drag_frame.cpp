#include "toolkit/drag_frame.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/scene_sound.hpp"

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
  if (!pressSound.empty()) playSceneSound(scene(), pressSound);
  // Taken while it still slides in, the object follows the finger from now on: its moves end
  // here for good (a paused one would come back at the next release).
  stopMoveTweens(gameObject());
  offset = gameObject().position() - pointerWorldPoint();
  pressRules();
  ActionDownEvent.raise();
}

void DragFrame::pointerDrag() {
  const Vec3 p = pointerWorldPoint() + offset;
  gameObject().setPosition({p.x, p.y, 0.0f});
  dragRules({p.x, p.y});
  ActionMoveEvent.raise();
}

void DragFrame::pointerUp() {
  if (!releaseSound.empty()) playSceneSound(scene(), releaseSound);
  engine().input().setCursorVisible(true);
  releaseRules();
  ActionUpEvent.raise();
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
