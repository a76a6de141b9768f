// Particle emitters: confetti bursts, grains, drops, steam, bubbles and sparkles, simulated here
// (the front end only draws `particles()`). Each emitter has its own random generator seeded from
// its settings and object name, so runs repeat exactly and the game's own random numbers are not
// disturbed by effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"

namespace bake {

// One particle as drawing and tests read it (ParticleEmitter::particles() puts it together from
// what the emitter keeps).
struct Particle {
  Vec3 position;  // world
  Vec2 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
  float rotation = 0.0f;
  float spin = 0.0f;
  Color color;
  float startAlpha = 1.0f;  // the colour's alpha at birth; fading scales it down
};

class ParticleEmitter;

// The living particles of an emitter in the order they were born, each put together when it is
// read: a view of the emitter as it is now (after its next update an index may name another
// particle).
class ParticleList {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;  // its particles are made on reading
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = Particle;
    using difference_type = std::ptrdiff_t;
    using reference = Particle;
    using pointer = void;
    iterator() = default;
    Particle operator*() const;
    Particle operator[](difference_type n) const { return *(*this + n); }
    iterator& operator++() { return *this += 1; }
    iterator operator++(int) { return std::exchange(*this, *this + 1); }
    iterator& operator--() { return *this -= 1; }
    iterator operator--(int) { return std::exchange(*this, *this - 1); }
    iterator& operator+=(difference_type n) {
      at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
      return *this;
    }
    iterator& operator-=(difference_type n) { return *this += -n; }
    friend iterator operator+(iterator i, difference_type n) { return i += n; }
    friend iterator operator+(difference_type n, iterator i) { return i += n; }
    friend iterator operator-(iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(iterator a, iterator b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(iterator a, iterator b) { return a.at_ == b.at_; }
    friend bool operator<(iterator a, iterator b) { return a.at_ < b.at_; }

   private:
    friend class ParticleList;
    iterator(const ParticleEmitter* emitter, std::size_t at) : emitter_(emitter), at_(at) {}
    const ParticleEmitter* emitter_ = nullptr;  // not the list, which may be a temporary
    std::size_t at_ = 0;
  };

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  Particle operator[](std::size_t i) const;
  Particle front() const { return (*this)[0]; }
  Particle back() const { return (*this)[size() - 1]; }
  iterator begin() const { return {emitter_, 0}; }
  iterator end() const { return {emitter_, size()}; }

 private:
  friend class ParticleEmitter;
  explicit ParticleList(const ParticleEmitter& emitter) : emitter_(&emitter) {}
  const ParticleEmitter* emitter_;
};

class ParticleEmitter : public Component {
 public:
  std::string_view typeName() const override { return "ParticleEmitter"; }
  void configure(Fields& f) override;
  void awake() override;
  void update() override;

  // The most particles one emitter keeps alive at once; a burst, or a second of `rate`, may be no
  // larger. The game's effects use a few dozen: a scene file asking for millions would stop
  // the game while they are made and every frame after.
  static constexpr int kMaxParticles = 1000;
  // Calm mode: a burst-only emitter (confetti, sparkles) keeps at most this many alive, this
  // much slower (its gravity by the square, so each flies the same arc in slow motion) and spinning
  // this much slower. Flowing emitters (grains, drops, steam) show what is poured and stay as
  // they are.
  static constexpr int kCalmBurst = 6;
  static constexpr float kCalmSlow = 0.4f;

  // Settings.
  int burst = 30;         // particles emitted at once when played
  float rate = 0.0f;      // particles per second while emitting
  float duration = 1.0f;  // seconds of emission after play (rate only)
  bool looping = false;   // emit by rate until stopped
  bool playOnAwake = false;
  float lifetimeMin = 0.8f, lifetimeMax = 1.5f;
  float speedMin = 2.0f, speedMax = 4.0f;
  float direction = 90.0f;  // degrees, 90 = up
  float spread = 360.0f;    // full cone angle in degrees
  float gravity = 6.0f;     // world units per second squared, downwards
  float sizeMin = 0.08f, sizeMax = 0.16f;
  float spinMax = 360.0f;  // degrees per second, either way
  Vec2 area;               // particles start anywhere in this box around the object
  std::vector<Color> colors = std::vector<Color>(1, Color::white());
  std::string sprite;  // catalogue picture for each particle; empty: a square
  int sortingOrder = 0;
  bool fadeOut = true;     // alpha falls to 0 over the last third of a particle's life
  std::uint32_t seed = 0;  // 0: derived from the object's name

  // Plays this emitter and, by default, the emitters of its active descendants: a burst at once,
  // then `rate` per second for `duration` (or until stopped when looping). Each play reseeds the
  // emitter's generator from `seed` (or the object's name) and the number of plays so far.
  // An emitter that is still emitting keeps playing as it is; a flowing one (rate or looping)
  // whose emission has ended but whose particles still live starts its emission again, without
  // a burst. A burst-only emitter bursts on every play. With kMaxParticles alive, no more are
  // born until some have died.
  void play(bool withChildren = true);
  // Ends the emission; particles alive live out their lifetime.
  void stop(bool withChildren = true);
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !live_.empty(); }
  bool isEmitting() const { return emitting_; }
  // Only a burst when played: no rate, not looping.
  bool burstOnly() const { return !looping && !(rate > 0.0f && duration > 0.0f); }
  ParticleList particles() const { return ParticleList(*this); }

 private:
  friend class ParticleList;
  // What the emitter keeps of a living particle: what a frame's update reads and writes (where
  // it is, how it moves, its age and turn) and its size, 40 bytes. Its colour and depth, the same
  // for many particles, are one of the emitter's looks; its alpha is worked out from its age when
  // it is read, as the update used to store it.
  struct Live {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
    float size = 0.1f;
    std::uint32_t look = 0;  // into looks_
  };
  // The colour at birth and the depth that particles share.
  struct Look {
    Color color;
    float z = 0.0f;
  };
  std::uint32_t lookOf(Color color, float z);
  Particle particle(std::size_t i) const;

  void emit(int count);
  void playSelf();
  void stopSelf();
  // The fields a frame's update reads come first.
  std::vector<Live> live_;
  bool emitting_ = false;
  float emitTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  // Particles from freshFrom_ on were born by a play in frame playedOnFrame_; that frame's update
  // does not age them.
  std::uint64_t playedOnFrame_ = 0;
  bool playedThisFrame_ = false;
  std::size_t freshFrom_ = 0;
  bool gentle_ = false;      // the last burst was played in calm mode
  std::uint64_t plays_ = 0;  // varies the seed from one play to the next
  // The looks of the living particles (emptied when none is left). Bounded by the living count
  // when the colours are changed while particles fly (see lookOf).
  std::vector<Look> looks_;
  // Made at the first play: the generator's state is 2.5 KB that only emitting reads, kept out
  // of the way of what a frame walks (and away from emitters that never play).
  std::unique_ptr<Random> random_;
};

}  // namespace bake
