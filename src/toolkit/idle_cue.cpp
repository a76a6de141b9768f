#include "toolkit/idle_cue.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/drag_frame.hpp"
#include "toolkit/guide_arrow.hpp"
#include "toolkit/touch_button.hpp"

namespace bake {

namespace {
constexpr std::string_view kSceneArrows[] = {"Arrow", "Arrow1"};
// A scene arrow counts as over the thing within this much sideways, and this high above it.
constexpr float kArrowSideways = 1.0f;
constexpr float kArrowAbove = 2.5f;
constexpr float kDesignAspect = 16.0f / 9.0f;

bool childActed(const Input& in) {
  if (in.pointerWentDown() || in.pointerHeld()) return true;
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Began) return true;
  return false;
}

// Whether the object stands inside the design frame, which every screen shows whole (so the
// answer is the same on every screen): a thing waiting out of view is not there for the child.
bool inView(const GameObject& o) {
  const Camera* cam = Camera::main(o.engine());
  if (!cam) return false;
  const Vec3 c = cam->gameObject().position();
  const Vec3 p = o.position();
  return std::abs(p.x - c.x) <= cam->halfHeight * kDesignAspect &&
         std::abs(p.y - c.y) <= cam->halfHeight;
}

template <class T>
bool hasEnabled(const GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<const T*>(c.get()) && c->enabled() && !c->removed()) return true;
  return false;
}
}  // namespace

bool IdleCue::isLive(const GameObject& o) {
  if (!o.live()) return false;
  const auto* box = o.get<BoxCollider>();
  if (!box || !box->enabled()) return false;
  if (const auto* s = o.get<Sprite>(); s && s->color.a <= 0.0f) return false;
  if (!hasEnabled<DragFrame>(o) && !hasEnabled<TouchButton>(o)) return false;
  if (!inView(o)) return false;
  if (const auto* tweens = o.engine().findSystem<TweenRunner>())
    for (const Tween* t : tweens->tweensOf(o))
      if (t->loop == LoopKind::None) return false;
  return true;
}

GameObject* IdleCue::nextThing() const {
  if (things.empty()) return scene().findActive([](const GameObject& o) { return isLive(o); });
  for (const std::string& name : things)
    if (GameObject* o = scene().find(name); o && isLive(*o)) return o;
  return nullptr;
}

bool IdleCue::sceneArrowOver(const GameObject& object) const {
  const Vec2 at = object.position().xy();
  for (std::string_view name : kSceneArrows) {
    const GameObject* arrow = scene().find(name);
    if (!arrow) continue;
    const auto* s = arrow->get<Sprite>();
    if (!s || s->color.a <= 0.0f) continue;
    const Vec2 a = arrow->position().xy();
    if (std::abs(a.x - at.x) < kArrowSideways && a.y > at.y && a.y - at.y < kArrowAbove)
      return true;
  }
  return false;
}

void IdleCue::update() {
  const float dt = engine().time().delta;
  GameObject* next = childActed(engine().input()) ? nullptr : nextThing();
  if (next != target_ || !next) {
    stop();
    target_ = next;
    return;
  }
  idle_ += dt;
  if (!shown_) {
    if (idle_ < idleSeconds) return;
    shown_ = true;
    ownArrow_ = !sceneArrowOver(*target_);
    sinceWiggle_ = repeatSeconds;  // the first wiggle at once
  }
  if (ownArrow_) showCueArrowOver(scene(), *target_);
  sinceWiggle_ += dt;
  if (wiggleAge_ < 0.0f && sinceWiggle_ >= repeatSeconds) {
    sinceWiggle_ = 0.0;
    wiggleAge_ = 0.0f;
    restRotation_ = written_ = target_->localRotation();
  }
  wiggle(dt);
}

void IdleCue::wiggle(float dt) {
  if (wiggleAge_ < 0.0f) return;
  // Something else turned the thing meanwhile: that turn stands.
  if (target_->localRotation() != written_) {
    wiggleAge_ = -1.0f;
    return;
  }
  wiggleAge_ += dt;
  if (wiggleAge_ >= kWiggleSeconds) {
    endWiggle();
    return;
  }
  // Three quick swings that die away.
  const float k = wiggleAge_ / kWiggleSeconds;
  written_ = restRotation_ +
             kWiggleDegrees * (1.0f - k) * std::sin(2.0f * std::numbers::pi_v<float> * 3.0f * k);
  target_->setLocalRotation(written_);
}

void IdleCue::endWiggle() {
  if (wiggleAge_ < 0.0f) return;
  wiggleAge_ = -1.0f;
  if (target_ && scene().contains(target_) && target_->localRotation() == written_)
    target_->setLocalRotation(restRotation_);
}

void IdleCue::stop() {
  endWiggle();
  if (shown_ && ownArrow_) hideCueArrow(scene());
  shown_ = ownArrow_ = false;
  idle_ = 0.0;
}

void IdleCue::onDisable() {
  // A scene going away takes the arrow and the things with it: nothing to put back.
  if (!gameObject().goingAway()) stop();
  shown_ = ownArrow_ = false;
  wiggleAge_ = -1.0f;
  target_ = nullptr;
}

}  // namespace bake
