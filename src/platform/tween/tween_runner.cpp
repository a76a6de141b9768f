// The tween runner: advances every tween once a frame in the engine's late phase, writes the
// driven axes of its object, and runs completion steps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/tween/tween.hpp"

#include "platform/core/play_options.hpp"

namespace bake {

namespace {

// Clocks add up float frame steps; an end that falls on a frame must not slip to the next one by
// a rounding error. Well below any frame step.
constexpr float kTimeEpsilon = 1e-4f;

// How far a punch shakes in calm mode, as a share of its amount.
constexpr float kCalmPunch = 0.5f;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The punch's decaying shake: a fast sine whose size halves every tenth of the run.
float punchWave(float p) {
  return std::exp2(-10.0f * p) * std::sin(kTwoPi * p / 0.3f);
}

Vec3 amountOf(const Axes& a) {
  return {a.x.value_or(0.0f), a.y.value_or(0.0f), a.z.value_or(0.0f)};
}

constexpr std::uint8_t kDrivesX = 1, kDrivesY = 2, kDrivesZ = 4;

std::uint8_t axesNamed(const Axes& to) {
  return static_cast<std::uint8_t>((to.x ? kDrivesX : 0) | (to.y ? kDrivesY : 0) |
                                   (to.z ? kDrivesZ : 0));
}

// `base` with the axes named in `driven` taken from `value`.
Vec3 withDriven(Vec3 base, std::uint8_t driven, Vec3 value) {
  if (driven & kDrivesX) base.x = value.x;
  if (driven & kDrivesY) base.y = value.y;
  if (driven & kDrivesZ) base.z = value.z;
  return base;
}

Vec3 readValue(const Tween& t) {
  const GameObject& o = *t.object;
  switch (t.kind) {
    case TweenKind::Move:
    case TweenKind::Punch:
      return o.position();
    case TweenKind::MoveLocal:
      return o.localPosition();
    case TweenKind::Scale:
      return o.localScale();
    case TweenKind::Rotate:
      return {0.0f, 0.0f, o.rotation()};
  }
  return {};
}

// Writes the driven axes of `value`; the others keep what the object has now, so tweens on
// different axes of one object combine.
void writeValue(Tween& t, Vec3 value) {
  GameObject& o = *t.object;
  switch (t.kind) {
    case TweenKind::Move:
      o.setPosition(withDriven(o.position(), t.driven, value));
      break;
    case TweenKind::MoveLocal:
      o.setLocalPosition(withDriven(o.localPosition(), t.driven, value));
      break;
    case TweenKind::Scale:
      o.setLocalScale(withDriven(o.localScale(), t.driven, value));
      break;
    case TweenKind::Rotate:
      if (t.driven & kDrivesZ) o.setRotation(value.z);
      break;
    case TweenKind::Punch:
      break;
  }
}

// The punched object's position without the shake. Axes that something else moved since the
// punch last wrote them are taken from where they are now.
Vec3 punchBase(Tween& t) {
  const Vec3 now = t.object->position();
  Vec3& base = t.punchBase;
  if (now.x != t.punchWritten.x) base.x = now.x - t.punchApplied.x;
  if (now.y != t.punchWritten.y) base.y = now.y - t.punchApplied.y;
  if (now.z != t.punchWritten.z) base.z = now.z - t.punchApplied.z;
  return base;
}

void writePunch(Tween& t, Vec3 offset) {
  t.object->setPosition(punchBase(t) + offset);
  t.punchApplied = offset;
  t.punchWritten = t.object->position();
}

// Puts a punched object back where it would be without the shake.
void clearPunch(Tween& t) {
  if (t.kind != TweenKind::Punch || !t.started || !t.object) return;
  writePunch(t, {});
}

}  // namespace

void TweenRunner::retire(Tween& t) {
  if (!t.finished) ++retired_;
  t.finished = true;
}

Tween* TweenRunner::place() {
  if (free_.empty()) {
    // Blocks grow with the number of tweens, and are pushed so the first place is used first.
    const std::size_t size = std::max<std::size_t>(16, tweens_.size() / 2);
    blocks_.push_back(std::make_unique<Tween[]>(size));
    for (std::size_t i = size; i-- > 0;) free_.push_back(&blocks_.back()[i]);
  }
  Tween* t = free_.back();
  free_.pop_back();
  *t = Tween{};
  return t;
}

TweenRef TweenRunner::add(GameObject& object, TweenKind kind, Axes to) {
  Tween* t = place();
  t->object = &object;
  t->kind = kind;
  t->to = to;
  t->driven = axesNamed(to);
  t->createdFrame = object.engine().time().frame;
  if (kind == TweenKind::Punch) punches_.push_back(t);
  tweens_.push_back(t);
  return TweenRef(t);
}

void TweenRunner::pause(const GameObject& object) {
  for (auto& t : tweens_)
    if (t->object == &object && !t->finished) t->paused = true;
}

void TweenRunner::resume(const GameObject& object) {
  for (auto& t : tweens_)
    if (t->object == &object && !t->finished) t->paused = false;
}

void TweenRunner::stop(const GameObject& object) {
  stopOf(object, false);
}

void TweenRunner::stopMoves(const GameObject& object) {
  stopOf(object, true);
}

void TweenRunner::stopOf(const GameObject& object, bool movesOnly) {
  for (auto& t : tweens_) {
    if (t->object != &object || t->finished) continue;
    if (movesOnly && (t->kind == TweenKind::Scale || t->kind == TweenKind::Rotate)) continue;
    // A stopped shake leaves the object at rest, not wherever the wave was.
    clearPunch(*t);
    retire(*t);
  }
}

bool TweenRunner::hasTweens(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween* t) { return t->object == &object && !t->finished; });
}

std::size_t TweenRunner::count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween* t) { return !t->finished; }));
}

std::vector<const Tween*> TweenRunner::tweensOf(const GameObject& object) const {
  std::vector<const Tween*> out;
  for (const auto& t : tweens_)
    if (t->object == &object && !t->finished) out.push_back(t);
  return out;
}

void TweenRunner::objectDestroyed(GameObject& object) {
  for (auto& t : tweens_) {
    if (t->object != &object) continue;
    t->object = nullptr;
    retire(*t);
  }
}

void TweenRunner::componentRemoved(Component& component) {
  for (auto& t : tweens_)
    if (t->completeTarget == &component) t->completeTarget = nullptr;
}

void TweenRunner::latePhase(Engine& engine) {
  // By index and up to the count at the start: completion steps may add tweens (they begin next
  // frame) or stop others; the Tween objects themselves never move.
  // The punches have a list of their own (in the same order), so the passes that are about
  // them alone do not go through every tween.
  const std::size_t n = tweens_.size();
  const std::size_t punches = punches_.size();
  auto runs = [&](Tween& t) {
    if (t.finished || t.paused) return false;
    if (t.object) return true;
    retire(t);
    return false;
  };
  // Moves, scales and rotations read and write the position without the shake; the punches put
  // theirs back on top afterwards, so both kinds can run on one object at once.
  for (std::size_t i = 0; i < punches; ++i) {
    Tween& t = *punches_[i];
    if (runs(t) && t.started) writePunch(t, {});
  }
  calm_ = calmMode(engine);
  finishedAt_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    // Ahead of time, the tweens and the objects they move (see Engine::startAndUpdate).
    if (i + 8 < n) prefetch(tweens_[i + 8]);
    if (i + 4 < n) prefetch(tweens_[i + 4]->object);
    Tween& t = *tweens_[i];
    if (t.kind != TweenKind::Punch && runs(t)) advance(engine, t);
    // Noted while the tween is at hand, so the clean-up need not read every tween again.
    if (t.finished) finishedAt_.push_back(static_cast<std::uint32_t>(i));
  }
  for (std::size_t i = 0; i < punches; ++i) {
    Tween& t = *punches_[i];
    if (runs(t)) advance(engine, t);
  }
  removeFinished();
}

void TweenRunner::advance(Engine& engine, Tween& t) {
  // In the frame it was made in, a tween's clock stands still; it only reads its start value
  // there when it has no delay.
  const float dt = t.createdFrame == engine.time().frame ? 0.0f : engine.time().delta;
  t.elapsed += dt;
  if (!t.started) {
    if (t.elapsed + kTimeEpsilon < t.delay) return;
    begin(t);
    t.legTime = std::max(0.0f, t.elapsed - t.delay);
  } else {
    t.legTime += dt;
  }

  if (t.duration <= kTimeEpsilon) {
    // Nothing to run through: a single run is over at once, a looping one rests on its target.
    if (t.loop == LoopKind::None) {
      complete(engine, t);
      return;
    }
    apply(t, 1.0f);
    return;
  }

  if (t.loop == LoopKind::None) {
    if (t.legTime + kTimeEpsilon >= t.duration) {
      complete(engine, t);
      return;
    }
    apply(t, t.legTime / t.duration);
    return;
  }

  if (t.legTime + kTimeEpsilon >= t.duration) {
    const float runs = std::floor((t.legTime + kTimeEpsilon) / t.duration);
    t.legTime = std::max(0.0f, t.legTime - runs * t.duration);
    if (t.loop == LoopKind::PingPong && std::fmod(runs, 2.0f) == 1.0f) t.forward = !t.forward;
  }
  const float p = t.legTime / t.duration;
  // The return leg is the forward curve run backwards.
  apply(t, t.forward ? p : 1.0f - p);
}

void TweenRunner::begin(Tween& t) {
  t.started = true;
  t.forward = true;
  if (t.kind == TweenKind::Punch) {
    t.from = {};
    t.target = amountOf(t.to);
    t.punchApplied = {};
    t.punchBase = t.object->position();
    t.punchWritten = t.punchBase;
  } else {
    t.from = readValue(t);
    const Axes to = t.kind == TweenKind::Rotate ? Axes{std::nullopt, std::nullopt, t.to.z} : t.to;
    t.target = withDriven(t.from, axesNamed(to), amountOf(to));
  }
  if (t.speed) {
    float distance = 0.0f;
    switch (t.kind) {
      case TweenKind::Rotate:
        distance = std::abs(t.target.z - t.from.z);
        break;
      case TweenKind::Punch:
        distance = t.target.length();
        break;
      default:
        distance = (t.target - t.from).length();
        break;
    }
    t.duration = distance / *t.speed;
  }
}

void TweenRunner::apply(Tween& t, float progress) {
  if (t.kind == TweenKind::Punch) {
    // Calm mode shakes half as far; the shake still ends where it began.
    writePunch(t, t.target * (punchWave(progress) * (calm_ ? kCalmPunch : 1.0f)));
    return;
  }
  // Calm mode runs an overshooting curve as a smooth one of the same length: the same end at the
  // same moment, without the wobble.
  const float e = ease(calm_ ? calmEase(t.curve) : t.curve, progress);
  writeValue(t, t.from + (t.target - t.from) * e);
}

void TweenRunner::complete(Engine& engine, Tween& t) {
  if (t.kind == TweenKind::Punch) {
    clearPunch(t);
  } else {
    writeValue(t, t.target);
  }
  retire(t);
  Component* target = t.completeTarget;
  if (target && !t.completeStep.empty() && !target->removed()) engine.send(*target, t.completeStep);
}

void TweenRunner::removeFinished() {
  if (retired_ == 0) return;
  std::erase_if(punches_, [](const Tween* t) { return t->finished; });
  if (finishedAt_.size() == retired_) {
    // No tween was retired after the pass went by it (a completion step stopping an earlier
    // tween, a punch ending, a tween made and stopped in a completion step): the finished ones
    // are those the pass noted, dropped by their places.
    auto out = tweens_.begin() + finishedAt_.front();
    for (std::size_t k = 0; k < finishedAt_.size(); ++k) {
      const auto at = tweens_.begin() + finishedAt_[k];
      free_.push_back(*at);
      out = std::copy(
          at + 1, k + 1 < finishedAt_.size() ? tweens_.begin() + finishedAt_[k + 1] : tweens_.end(),
          out);
    }
    tweens_.erase(out, tweens_.end());
  } else {
    std::erase_if(tweens_, [this](Tween* t) {
      if (!t->finished) return false;
      free_.push_back(t);
      return true;
    });
  }
  retired_ = 0;
  finishedAt_.clear();
}

}  // namespace bake
