// The chaining handle, the free functions that make tweens, and the loop-kind names.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/tween/tween.hpp"

namespace bake {

namespace {

// Makes tweens by handing an object, a kind and the target axes to the engine's TweenRunner, which
// returns a handle. The handle's setters write straight into the runner's Tween and return
// themselves for chaining. The runner reads speed when the delay ends, so settings belong in the
// chain that makes the tween. Pausing, resuming and stopping look the runner up and do nothing if
// there is none.
constexpr std::array<std::pair<LoopKind, std::string_view>, 3> kLoopNames{{
    {LoopKind::None, "none"},
    {LoopKind::Loop, "loop"},
    {LoopKind::PingPong, "ping-pong"},
}};

// A setting that cannot be used is reported once and left at its previous value, so a typo in
// one number never stops the rest of the step.
void reject(const Tween& t, std::string_view setting, float value, std::string_view expected) {
  // A destroyed object leaves its tween with a null pointer, and then there is no engine to log
  // to.
  if (!t.object) return;
  t.object->engine().log().error("tween on \"" + t.object->name() + "\": " + std::string(setting) +
                                 " " + std::to_string(value) + " ignored, expected " +
                                 std::string(expected));
}

TweenRunner& runnerOf(GameObject& object) {
  return object.engine().system<TweenRunner>();
}

// The empty z leaves that axis out of the driven bits, so the runner writes back the z the object
// has at that moment.
Axes axes(Vec2 v) {
  return {v.x, v.y, std::nullopt};
}
Axes axes(Vec3 v) {
  return {v.x, v.y, v.z};
}

}  // namespace

std::optional<LoopKind> loopKindFromName(std::string_view name) {
  for (const auto& [kind, spelled] : kLoopNames)
    if (spelled == name) return kind;
  return std::nullopt;
}

TweenRef& TweenRef::delay(float s) {
  // NaN fails the comparison, and isfinite refuses an infinite delay, which would never end.
  if (s >= 0.0f && std::isfinite(s)) {
    t_->delay = s;
  } else {
    reject(*t_, "delay", s, "a number of seconds >= 0");
  }
  return *this;
}

TweenRef& TweenRef::time(float s) {
  // Zero is allowed: a single run completes as soon as its delay is over, and a looping one rests
  // on its target.
  if (s >= 0.0f && std::isfinite(s)) {
    t_->duration = s;
  } else {
    reject(*t_, "time", s, "a number of seconds >= 0");
  }
  return *this;
}

TweenRef& TweenRef::speed(float unitsPerSecond) {
  // Zero is refused because the runner divides by it: 6 units at speed 3 set the duration to 2 s,
  // replacing any time given.
  if (unitsPerSecond > 0.0f && std::isfinite(unitsPerSecond)) {
    t_->speed = unitsPerSecond;
  } else {
    reject(*t_, "speed", unitsPerSecond, "a number > 0");
  }
  return *this;
}

TweenRef& TweenRef::ease(Ease curve) {
  t_->curve = curve;
  return *this;
}

TweenRef& TweenRef::loop(LoopKind kind) {
  t_->loop = kind;
  return *this;
}

TweenRef& TweenRef::onComplete(Component& target, std::string step) {
  // A plain pointer, not ownership; the runner clears it when the component is removed. A second
  // call replaces the first target and step.
  t_->completeTarget = &target;
  t_->completeStep = std::move(step);
  return *this;
}

TweenRef moveTo(GameObject& object, Vec2 xy) {
  return moveTo(object, axes(xy));
}
TweenRef moveTo(GameObject& object, Vec3 xyz) {
  return moveTo(object, axes(xyz));
}
TweenRef moveTo(GameObject& object, Axes to) {
  return runnerOf(object).add(object, TweenKind::Move, to);
}

TweenRef moveLocalTo(GameObject& object, Vec2 xy) {
  return moveLocalTo(object, axes(xy));
}
TweenRef moveLocalTo(GameObject& object, Vec3 xyz) {
  return moveLocalTo(object, axes(xyz));
}
TweenRef moveLocalTo(GameObject& object, Axes to) {
  return runnerOf(object).add(object, TweenKind::MoveLocal, to);
}

TweenRef scaleTo(GameObject& object, Vec2 xy) {
  return scaleTo(object, axes(xy));
}
TweenRef scaleTo(GameObject& object, Vec3 xyz) {
  return scaleTo(object, axes(xyz));
}
TweenRef scaleTo(GameObject& object, Axes to) {
  return runnerOf(object).add(object, TweenKind::Scale, to);
}

TweenRef rotateTo(GameObject& object, float z) {
  // The angle travels in z, the one axis the runner reads for a rotation.
  return runnerOf(object).add(object, TweenKind::Rotate, {std::nullopt, std::nullopt, z});
}

TweenRef punchPosition(GameObject& object, Vec3 amount) {
  // These axes are the size of the shake, not a place to go to.
  return runnerOf(object).add(object, TweenKind::Punch, axes(amount));
}

void pauseTweens(const GameObject& object) {
  if (auto* r = object.engine().findSystem<TweenRunner>()) r->pause(object);
}
void resumeTweens(const GameObject& object) {
  if (auto* r = object.engine().findSystem<TweenRunner>()) r->resume(object);
}
void stopTweens(const GameObject& object) {
  if (auto* r = object.engine().findSystem<TweenRunner>()) r->stop(object);
}
void stopMoveTweens(const GameObject& object) {
  if (auto* r = object.engine().findSystem<TweenRunner>()) r->stopMoves(object);
}

}  // namespace bake
