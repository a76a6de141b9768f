#include "platform/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/play_options.hpp"

namespace bake {

namespace {
// Emission ends exactly at `duration` although the clock moves in frame steps.
constexpr float kTimeEpsilon = 1e-5f;

// Bytes are read as unsigned, so names beyond ASCII hash alike whether plain char is signed or
// not.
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

// An inactive child cuts off its whole subtree, even where deeper objects are active themselves.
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
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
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
  // Read as a signed int so that a negative seed can be reported instead of wrapping to a huge
  // unsigned one.
  if (f.get("seed", s)) {
    if (s < 0) f.fail("seed", "expected a seed of 0 or more");
    seed = static_cast<std::uint32_t>(s);
  }
}

void ParticleEmitter::awake() {
  // Children are left out because each emitter follows its own `playOnAwake`.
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
  if (flows && !live_.empty()) {
    emitting_ = true;
    emitTime_ = 0.0f;
    emitCarry_ = 0.0f;
    engine().events().each([&](EngineObserver& o) { o.onParticles(gameObject().name()); });
    return;
  }
  const std::uint64_t base = seed != 0 ? seed : hashName(gameObject().name());
  if (!random_) random_ = std::make_unique<Random>();
  random_->reseed(mix(base ^ mix(plays_)));
  ++plays_;
  const std::uint64_t frame = engine().time().frame;
  // Particles born now have not lived through this frame yet: this frame's update (if it is
  // still to come) leaves them alone.
  if (playedOnFrame_ != frame || !playedThisFrame_) freshFrom_ = live_.size();
  playedOnFrame_ = frame;
  playedThisFrame_ = true;
  emitting_ = flows;
  emitTime_ = 0.0f;
  emitCarry_ = 0.0f;
  gentle_ = !flows && calmMode(engine());
  // In calm mode a few at most are in the air at once, however quickly the cheers come.
  emit(gentle_ ? std::min(burst, kCalmBurst - static_cast<int>(live_.size())) : burst);
  engine().events().each([&](EngineObserver& o) { o.onParticles(gameObject().name()); });
}

void ParticleEmitter::stopSelf() {
  emitting_ = false;
  // Observers are told even when nothing was being emitted.
  engine().events().each([&](EngineObserver& o) { o.onParticlesStop(gameObject().name()); });
}

void ParticleEmitter::update() {
  const float dt = engine().time().delta;
  const bool fresh = playedThisFrame_ && playedOnFrame_ == engine().time().frame;
  playedThisFrame_ = false;
  const std::size_t living = fresh ? std::min(freshFrom_, live_.size()) : live_.size();

  // One pass: each particle ages and moves, and the living close up behind the dead in the
  // order they were born.
  const float fall = gravity * (gentle_ ? kCalmSlow * kCalmSlow : 1.0f) * dt;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Live& p = live_[i];
    if (i < living) {
      p.age += dt;
      p.velocity.y -= fall;
      p.position.x += p.velocity.x * dt;
      p.position.y += p.velocity.y * dt;
      p.rotation += p.spin * dt;
    }
    if (p.age >= p.lifetime) continue;
    if (kept != i) live_[kept] = p;
    ++kept;
  }
  live_.resize(kept);
  if (live_.empty()) looks_.clear();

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
  count = std::min(count, kMaxParticles - static_cast<int>(live_.size()));
  if (count <= 0) return;
  Random& random = *random_;
  const Vec3 origin = gameObject().position();
  for (int i = 0; i < count; ++i) {
    Live p;
    p.position = {origin.x + random.range(-0.5f, 0.5f) * area.x,
                  origin.y + random.range(-0.5f, 0.5f) * area.y};
    const float angle = (direction + random.range(-0.5f, 0.5f) * spread) * kDegToRad;
    const float speed = random.range(speedMin, speedMax) * (gentle_ ? kCalmSlow : 1.0f);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = std::max(1e-3f, random.range(lifetimeMin, lifetimeMax));
    p.size = random.range(sizeMin, sizeMax);
    p.rotation = random.range(0.0f, 360.0f);
    p.spin = random.range(-spinMax, spinMax) * (gentle_ ? kCalmSlow : 1.0f);
    const Color color =
        colors.empty()
            ? Color::white()
            : colors[static_cast<std::size_t>(random.range(0, static_cast<int>(colors.size())))];
    p.look = lookOf(color, origin.z);
    live_.push_back(p);
  }
}

std::uint32_t ParticleEmitter::lookOf(Color color, float z) {
  // Alike to the bit, so that a particle reads back exactly the numbers it was born with.
  static_assert(sizeof(Live) == 40, "what a frame walks of a particle stays small");
  static_assert(sizeof(Look) == 5 * sizeof(float), "looks are compared byte for byte");
  const Look look{color, z};
  for (std::size_t k = 0; k < looks_.size(); ++k)
    if (std::memcmp(&looks_[k], &look, sizeof(Look)) == 0) return static_cast<std::uint32_t>(k);
  if (looks_.size() >= static_cast<std::size_t>(kMaxParticles)) {
    // Colours changed again and again while particles fly: only the living particles' looks
    // are kept.
    std::vector<Look> kept;
    std::vector<std::uint32_t> moved(looks_.size(), UINT32_MAX);
    for (Live& p : live_) {
      if (moved[p.look] == UINT32_MAX) {
        moved[p.look] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(looks_[p.look]);
      }
      p.look = moved[p.look];
    }
    looks_ = std::move(kept);
  }
  looks_.push_back(look);
  return static_cast<std::uint32_t>(looks_.size() - 1);
}

Particle ParticleEmitter::particle(std::size_t i) const {
  const Live& live = live_[i];
  const Look& look = looks_[live.look];
  Particle p;
  p.position = {live.position.x, live.position.y, look.z};
  p.velocity = live.velocity;
  p.age = live.age;
  p.lifetime = live.lifetime;
  p.size = live.size;
  p.rotation = live.rotation;
  p.spin = live.spin;
  p.color = look.color;
  p.startAlpha = look.color.a;
  // Fading: alpha falls to 0 over the last third of the life. At birth (age 0) this is the
  // colour's own alpha.
  if (fadeOut) {
    const float fadeSpan = p.lifetime / 3.0f;
    p.color.a = p.startAlpha * clamp01((p.lifetime - p.age) / fadeSpan);
  }
  return p;
}

std::size_t ParticleList::size() const {
  return emitter_->live_.size();
}

Particle ParticleList::operator[](std::size_t i) const {
  return emitter_->particle(i);
}

Particle ParticleList::iterator::operator*() const {
  return emitter_->particle(at_);
}

}  // namespace bake
