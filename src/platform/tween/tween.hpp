// Tweens: eased moves, scales and rotations of an object toward a target, and punches of its
// position. A tween is created by one of the free functions below and configured by chaining:
//
//   moveTo(casher, {2.17f, -2.88f}).delay(0.2f).time(1.5f).ease(Ease::OutElastic)
//       .onComplete(*this, "showtitle");
//
// Defaults: no delay, 1 s, out-expo, played once. The start value is read when the delay ends.
// With a speed instead of a time the tween takes distance / speed seconds (degrees for
// rotations); a speed overrules a time given as well. Tweens run in the engine's late phase, are
// bound to their object, and die with it or with the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/tween/easing.hpp"

namespace bake {

enum class LoopKind : std::uint8_t { None, Loop, PingPong };
std::optional<LoopKind> loopKindFromName(std::string_view name);  // "none", "loop", "ping-pong"

enum class TweenKind : std::uint8_t { Move, MoveLocal, Scale, Rotate, Punch };

// Which axes a tween drives; an axis left empty keeps its value.
struct Axes {
  std::optional<float> x, y, z;
};

// A tween starts a cache line, and what every frame reads of a running move, scale or turn fits
// in that one line; its settings as made, its completion and the punch's state come after.
struct alignas(64) Tween {
  GameObject* object = nullptr;
  TweenKind kind = TweenKind::Move;
  Ease curve = Ease::OutExpo;
  LoopKind loop = LoopKind::None;
  bool started = false;  // the delay is over and the start value has been read
  bool paused = false;
  bool finished = false;
  bool forward = true;  // ping-pong direction
  // The axes `to` names (bit 0 x, 1 y, 2 z), set with it.
  std::uint8_t driven = 0;
  // The engine frame the tween was made in; its clock starts in the frame after it.
  std::uint64_t createdFrame = 0;
  float elapsed = 0.0f;  // seconds since creation (delay included), paused time excluded
  // Seconds into the current run; loops and ping-pong legs start it again.
  float legTime = 0.0f;
  float delay = 0.0f;
  float duration = 1.0f;
  Vec3 from;    // start value (rotation in from.z)
  Vec3 target;  // full target, filled from `to` and the start value

  Axes to;  // target (rotate: z only; punch: the amount on each axis)
  std::optional<float> speed;
  Component* completeTarget = nullptr;
  std::string completeStep;
  Vec3 punchApplied;  // the punch offset currently added to the position
  // The position without the punch, and the position as the punch last left it: an axis that
  // still reads what the punch wrote keeps its exact base, so the shake ends where it began.
  Vec3 punchBase;
  Vec3 punchWritten;
};

// A handle to a tween just made, for chaining its settings. Valid until the next late phase.
class TweenRef {
 public:
  explicit TweenRef(Tween* t) : t_(t) {}
  TweenRef& delay(float s);
  TweenRef& time(float s);
  TweenRef& speed(float unitsPerSecond);
  TweenRef& ease(Ease curve);
  TweenRef& loop(LoopKind kind);
  TweenRef& onComplete(Component& target, std::string step);
  Tween* get() const { return t_; }

 private:
  Tween* t_;
};

class TweenRunner : public System {
 public:
  TweenRef add(GameObject& object, TweenKind kind, Axes to);
  // Pause, resume and stop act on every tween of the object. Stopped tweens send no completion
  // and are dropped at the end of the next late phase; a stopped punch takes its offset away.
  void pause(const GameObject& object);
  void resume(const GameObject& object);
  void stop(const GameObject& object);
  // Stops only the tweens that move the object (world and local moves, delayed ones included, and
  // punches), the same way; its scales and turns go on.
  void stopMoves(const GameObject& object);
  bool hasTweens(const GameObject& object) const;
  std::size_t count() const;  // tweens still running (stopped ones are not counted)
  std::vector<const Tween*> tweensOf(const GameObject& object) const;

  void latePhase(Engine& engine) override;
  void objectDestroyed(GameObject& object) override;
  void componentRemoved(Component& component) override;

 private:
  // Moves the tween one frame on: its delay, its start, its value, its completion.
  void advance(Engine& engine, Tween& t);
  void begin(Tween& t);
  void stopOf(const GameObject& object, bool movesOnly);
  void apply(Tween& t, float progress);
  void complete(Engine& engine, Tween& t);
  // Marks the tween over. Its memory is freed only at the end of a late phase, so a stop from
  // inside a completion step is safe and a TweenRef made this frame stays valid.
  void retire(Tween& t);
  void removeFinished();

  // A place for a new tween: the one a tween last left (still in the cache) or a new one.
  Tween* place();

  // The tweens live in blocks that never move; a finished tween's place goes back to `free_`.
  std::vector<std::unique_ptr<Tween[]>> blocks_;
  std::vector<Tween*> free_;
  std::vector<Tween*> tweens_;   // in the order they were made
  std::vector<Tween*> punches_;  // the punches among them, in the same order
  std::size_t retired_ = 0;      // tweens retired since the last clean-up
  // The places in tweens_ of the tweens the late phase's pass found finished, in order.
  std::vector<std::uint32_t> finishedAt_;
  bool calm_ = false;  // calm mode, as the engine's play options say this late phase
};

// Moves in world coordinates; the Vec2 forms keep z.
TweenRef moveTo(GameObject& object, Vec2 xy);
TweenRef moveTo(GameObject& object, Vec3 xyz);
TweenRef moveTo(GameObject& object, Axes to);
TweenRef moveLocalTo(GameObject& object, Vec2 xy);
TweenRef moveLocalTo(GameObject& object, Vec3 xyz);
TweenRef moveLocalTo(GameObject& object, Axes to);
// Local scale; the Vec2 form keeps z.
TweenRef scaleTo(GameObject& object, Vec2 xy);
TweenRef scaleTo(GameObject& object, Vec3 xyz);
TweenRef scaleTo(GameObject& object, Axes to);
// World rotation about z, in unbounded degrees (-1080 is three turns).
TweenRef rotateTo(GameObject& object, float z);
// A shake of the position by `amount` that decays to nothing over the tween's time.
TweenRef punchPosition(GameObject& object, Vec3 amount);

void pauseTweens(const GameObject& object);
void resumeTweens(const GameObject& object);
void stopTweens(const GameObject& object);
void stopMoveTweens(const GameObject& object);

}  // namespace bake
