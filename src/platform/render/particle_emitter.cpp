#include "platform/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/play_options.hpp"

namespace bake {

namespace {
// Emission ends exactly at `duration` although the clock moves in frame steps.
constexpr float kTimeEpsilon = 1e-5f;

std::uint64_t hashName(const std::string& name) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// Spreads consecutive play counts over the whole seed space.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

template <class F>
void forEachDescendantEmitter(GameObject& o, F&& f) {
  for (GameObject* child : o.children()) {
    if (!child->activeSelf()) continue;
    for (ParticleEmitter* e : child->getAll<ParticleEmitter>()) f(*e);
    forEachDescendantEmitter(*child, f);
  }
}

void readRange(Fields& f, const std::string& minKey, float& lo, const std::string& maxKey,
               float& hi) {
  f.get(minKey, lo);
  f.get(maxKey, hi);
  if (hi < lo) f.fail(maxKey, "expected a number not below " + minKey);
}
}  // namespace

void ParticleEmitter::configure(Fields& f) {
  const std::string most = std::to_string(kMaxParticles);
  f.get("burst", burst);
  if (burst < 0 || burst > kMaxParticles) f.fail("burst", "expected a count from 0 to " + most);
  f.get("rate", rate);
  if (!(rate >= 0.0f && rate <= static_cast<float>(kMaxParticles)))
    f.fail("rate", "expected a rate from 0 to " + most + " a second");
  f.get("duration", duration);
  f.get("looping", looping);
  f.get("playOnAwake", playOnAwake);
  readRange(f, "lifetimeMin", lifetimeMin, "lifetimeMax", lifetimeMax);
  if (lifetimeMin <= 0.0f) f.fail("lifetimeMin", "expected a positive number of seconds");
  readRange(f, "speedMin", speedMin, "speedMax", speedMax);
  f.get("direction", direction);
  f.get("spread", spread);
  f.get("gravity", gravity);
  readRange(f, "sizeMin", sizeMin, "sizeMax", sizeMax);
  f.get("spinMax", spinMax);
  f.get("area", area);
  f.get("colors", colors);
  f.get("sprite", sprite);
  f.get("sortingOrder", sortingOrder);
  f.get("fadeOut", fadeOut);
  int s = 0;
  if (f.get("seed", s)) {
    if (s < 0) f.fail("seed", "expected a seed of 0 or more");
    seed = static_cast<std::uint32_t>(s);
  }
}

void ParticleEmitter::awake() {
  if (playOnAwake) play(false);
}

void ParticleEmitter::play(bool withChildren) {
  playSelf();
  if (withChildren)
    forEachDescendantEmitter(gameObject(), [](ParticleEmitter& e) { e.playSelf(); });
}

void ParticleEmitter::stop(bool withChildren) {
  stopSelf();
  if (withChildren)
    forEachDescendantEmitter(gameObject(), [](ParticleEmitter& e) { e.stopSelf(); });
}

void ParticleEmitter::playSelf() {
  // Still emitting: it keeps playing. A scene may ask for a flowing effect on every frame (the
  // bubbles of the oil while a donut is held over the pan); that must not pile up a burst a
  // frame. A flowing emitter whose emission has ended while its particles still fly starts
  // emitting again, without a new burst. A burst-only emitter (confetti) bursts on every play,
  // so every cheer shows.
  if (emitting_) return;
  const bool flows = !burstOnly();
  if (flows && !particles_.empty()) {
    emitting_ = true;
    emitTime_ = 0.0f;
    emitCarry_ = 0.0f;
    engine().events().each([&](EngineObserver& o) { o.onParticles(gameObject().name()); });
    return;
  }
  const std::uint64_t base = seed != 0 ? seed : hashName(gameObject().name());
  random_.reseed(mix(base ^ mix(plays_)));
  ++plays_;
  const std::uint64_t frame = engine().time().frame;
  // Particles born now have not lived through this frame yet: this frame's update (if it is
  // still to come) leaves them alone.
  if (playedOnFrame_ != frame || !playedThisFrame_) freshFrom_ = particles_.size();
  playedOnFrame_ = frame;
  playedThisFrame_ = true;
  emitting_ = flows;
  emitTime_ = 0.0f;
  emitCarry_ = 0.0f;
  gentle_ = !flows && calmMode(engine());
  // In calm mode a few at most are in the air at once, however quickly the cheers come.
  emit(gentle_ ? std::min(burst, kCalmBurst - static_cast<int>(particles_.size())) : burst);
  engine().events().each([&](EngineObserver& o) { o.onParticles(gameObject().name()); });
}

void ParticleEmitter::stopSelf() {
  emitting_ = false;
  engine().events().each([&](EngineObserver& o) { o.onParticlesStop(gameObject().name()); });
}

void ParticleEmitter::update() {
  const float dt = engine().time().delta;
  const bool fresh = playedThisFrame_ && playedOnFrame_ == engine().time().frame;
  playedThisFrame_ = false;
  const std::size_t living = fresh ? std::min(freshFrom_, particles_.size()) : particles_.size();

  // One pass: each particle ages and moves, and the living close up behind the dead in the
  // order they were born.
  const float fall = gravity * (gentle_ ? kCalmSlow * kCalmSlow : 1.0f) * dt;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    if (i < living) {
      p.age += dt;
      p.velocity.y -= fall;
      p.position.x += p.velocity.x * dt;
      p.position.y += p.velocity.y * dt;
      p.rotation += p.spin * dt;
      if (fadeOut) {
        const float fadeSpan = p.lifetime / 3.0f;
        p.color.a = p.startAlpha * clamp01((p.lifetime - p.age) / fadeSpan);
      }
    }
    if (p.age >= p.lifetime) continue;
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);

  if (!emitting_ || fresh) return;
  float active = dt;
  if (!looping) active = std::max(0.0f, std::min(dt, duration - emitTime_));
  emitTime_ += dt;
  emitCarry_ += rate * active;
  const int count = static_cast<int>(std::floor(emitCarry_ + kTimeEpsilon));
  if (count > 0) {
    emitCarry_ -= static_cast<float>(count);
    emit(count);
  }
  if (!looping && emitTime_ + kTimeEpsilon >= duration) emitting_ = false;
}

void ParticleEmitter::emit(int count) {
  count = std::min(count, kMaxParticles - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  const Vec3 origin = gameObject().position();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = {origin.x + random_.range(-0.5f, 0.5f) * area.x,
                  origin.y + random_.range(-0.5f, 0.5f) * area.y, origin.z};
    const float angle = (direction + random_.range(-0.5f, 0.5f) * spread) * kDegToRad;
    const float speed = random_.range(speedMin, speedMax) * (gentle_ ? kCalmSlow : 1.0f);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = std::max(1e-3f, random_.range(lifetimeMin, lifetimeMax));
    p.size = random_.range(sizeMin, sizeMax);
    p.rotation = random_.range(0.0f, 360.0f);
    p.spin = random_.range(-spinMax, spinMax) * (gentle_ ? kCalmSlow : 1.0f);
    p.color =
        colors.empty()
            ? Color::white()
            : colors[static_cast<std::size_t>(random_.range(0, static_cast<int>(colors.size())))];
    p.startAlpha = p.color.a;
    particles_.push_back(p);
  }
}

}  // namespace bake
