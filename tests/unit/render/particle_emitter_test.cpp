#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/fields.hpp"
#include "platform/core/play_options.hpp"
#include "platform/render/particle_emitter.hpp"
#include "render_helpers.hpp"

namespace bake::test {
namespace {

ParticleEmitter& confetti(Engine& e, const std::string& name, GameObject* parent = nullptr) {
  auto& o = e.scene().create(name, parent);
  o.setPosition({1.0f, 2.0f, 0.0f});
  auto& p = o.add<ParticleEmitter>();
  p.burst = 20;
  p.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  return p;
}

std::vector<Particle> burstOf(std::uint32_t seed, int playsBefore) {
  Engine e;
  auto& p = confetti(e, "red");
  p.seed = seed;
  for (int i = 0; i < playsBefore; ++i) p.play();
  p.play();
  frames(e, 1);
  const auto& all = p.particles();
  return {all.end() - 20, all.end()};
}

bool same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].position != b[i].position || a[i].velocity != b[i].velocity ||
        a[i].lifetime != b[i].lifetime || a[i].color != b[i].color || a[i].spin != b[i].spin)
      return false;
  return true;
}

// Calm mode: a confetti burst is a few slow pieces, however often it is played; a flowing
// emitter (the grains of a pour) flows as before.
TEST(ParticleEmitter, CalmModeBurstsAFewSlowOnesAndLeavesFlowsAlone) {
  Engine e;
  e.addService(std::make_shared<PlayOptions>()).calm = true;
  auto& p = confetti(e, "red");
  p.play();
  p.play();
  frames(e, 1);
  ASSERT_EQ(p.particles().size(), static_cast<std::size_t>(ParticleEmitter::kCalmBurst));
  for (const Particle& q : p.particles()) EXPECT_LE(q.velocity.length(), 4.0f * 0.4f + 0.05f);
  auto& pour = confetti(e, "grains");
  pour.burst = 10;
  pour.rate = 60.0f;
  pour.duration = 1.0f;
  pour.play();
  frames(e, 30);
  EXPECT_GE(pour.particles().size(), 35u);
}

TEST(ParticleEmitter, SeededBurstRepeatsExactlyAndVariesFromPlayToPlay) {
  const auto first = burstOf(7, 0);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_TRUE(same(first, burstOf(7, 0)));
  EXPECT_FALSE(same(first, burstOf(8, 0)));
  EXPECT_FALSE(same(first, burstOf(7, 1)));  // the second play of the same emitter

  // Velocities follow the settings: speed 2..4 in any direction, two colours only.
  for (const Particle& q : first) {
    EXPECT_GE(q.velocity.length(), 2.0f - 0.2f);  // gravity has acted for one step
    EXPECT_LE(q.velocity.length(), 4.0f + 0.2f);
    EXPECT_TRUE(q.color.b == 0.0f || q.color.r == 0.0f);
  }
}

TEST(ParticleEmitter, EffectsDoNotDrawFromTheGamesRandomNumbers) {
  Engine a;
  Engine b;
  confetti(a, "red").play();
  frames(a, 1);
  frames(b, 1);
  EXPECT_EQ(a.random().range(0, 1000000), b.random().range(0, 1000000));
}

TEST(ParticleEmitter, BurstMovesUnderGravityAndLivesUntilTheLastParticleDies) {
  Engine e;
  auto& p = confetti(e, "red");
  p.speedMin = p.speedMax = 3.0f;
  p.direction = 0.0f;
  p.spread = 0.0f;
  p.lifetimeMin = 0.5f;
  p.lifetimeMax = 1.0f;
  p.play();
  EXPECT_EQ(p.particles().size(), 20u);
  EXPECT_FALSE(p.isEmitting());  // a burst alone has nothing more to emit
  EXPECT_TRUE(p.isPlaying());
  const float dt = 0.1f;
  frames(e, 1, dt);
  const Particle& q = p.particles().front();
  EXPECT_NEAR(q.velocity.x, 3.0f, 1e-5f);
  EXPECT_NEAR(q.velocity.y, -p.gravity * dt, 1e-5f);
  EXPECT_NEAR(q.position.x, 1.0f + 3.0f * dt, 1e-5f);

  frames(e, 6, dt);  // 0.7 s: some have died, some still live and fade
  EXPECT_LT(p.particles().size(), 20u);
  EXPECT_TRUE(p.isPlaying());
  for (const Particle& r : p.particles())
    EXPECT_NEAR(r.color.a, clamp01((r.lifetime - r.age) / (r.lifetime / 3.0f)), 1e-5f);
  frames(e, 4, dt);
  EXPECT_TRUE(p.particles().empty());
  EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleEmitter, RateEmitsForTheDurationAndStopEndsALoop) {
  Engine e;
  auto& p = confetti(e, "steam");
  p.burst = 0;
  p.rate = 10.0f;
  p.duration = 1.0f;
  p.lifetimeMin = p.lifetimeMax = 5.0f;
  p.play();
  frames(e, 90);
  EXPECT_EQ(p.particles().size(), 10u);
  EXPECT_FALSE(p.isEmitting());

  p.looping = true;
  p.play();
  frames(e, 120);
  EXPECT_TRUE(p.isEmitting());
  EXPECT_EQ(p.particles().size(), 30u);
  p.stop();
  frames(e, 60);
  EXPECT_EQ(p.particles().size(), 30u);  // stopping keeps the particles alive
  EXPECT_TRUE(p.isPlaying());
  frames(e, 300);
  EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleEmitter, PlayAndStopReachActiveChildrenAndAreTraced) {
  Engine e;
  TraceRecorder trace;
  e.events().add(&trace);
  auto& parent = confetti(e, "cheer");
  auto& child = confetti(e, "red", &parent.gameObject());
  auto& grandchild = confetti(e, "green", &child.gameObject());
  auto& hidden = confetti(e, "blue", &parent.gameObject());
  hidden.gameObject().setActive(false);

  parent.play();
  EXPECT_TRUE(child.isPlaying());
  EXPECT_TRUE(grandchild.isPlaying());
  EXPECT_FALSE(hidden.isPlaying());
  child.play(false);
  EXPECT_EQ(trace.events,
            (std::vector<std::string>{"play cheer", "play red", "play green", "play red"}));

  trace.events.clear();
  parent.looping = child.looping = true;
  parent.play(false);
  child.play(false);
  parent.stop();
  EXPECT_FALSE(parent.isEmitting());
  EXPECT_FALSE(child.isEmitting());
  EXPECT_EQ(trace.events, (std::vector<std::string>{"play cheer", "play red", "stop cheer",
                                                    "stop red", "stop green"}));
  e.events().remove(&trace);
}

TEST(ParticleEmitter, AFlowingEmitterPlayedAgainKeepsFlowingWithoutANewBurst) {
  // The oil's bubbles are asked for on every frame a donut is held over the pan.
  Engine e;
  auto& bubbles = confetti(e, "bubbles");
  bubbles.burst = 6;
  bubbles.rate = 10.0f;
  bubbles.duration = 0.5f;
  bubbles.lifetimeMin = bubbles.lifetimeMax = 0.4f;
  std::size_t most = 0;
  std::size_t fewest = 1000;
  for (int i = 0; i < 120; ++i) {  // two seconds of play() every frame
    bubbles.play();
    frames(e, 1);
    most = std::max(most, bubbles.particles().size());
    fewest = std::min(fewest, bubbles.particles().size());
  }
  // One burst of 6, then 10 a second living 0.4 s: never more than a handful alive, and the oil
  // bubbles on without a gap.
  EXPECT_LE(most, 12u);
  EXPECT_GE(fewest, 1u);

  // Confetti (a burst only) bursts again on every cheer, also while the last one still falls.
  auto& red = confetti(e, "red");
  red.play();
  frames(e, 1);
  red.play();
  EXPECT_EQ(red.particles().size(), 40u);
}

// However long its particles live and however often it is played, one emitter never holds more
// than kMaxParticles: new ones wait until old ones die.
TEST(ParticleEmitter, KeepsNoMoreThanItsLimitAlive) {
  constexpr std::size_t kMost = ParticleEmitter::kMaxParticles;
  Engine e;
  auto& flow = confetti(e, "flow");
  flow.burst = ParticleEmitter::kMaxParticles;
  flow.rate = static_cast<float>(ParticleEmitter::kMaxParticles);
  flow.looping = true;
  flow.lifetimeMin = flow.lifetimeMax = 2.0f;
  flow.play();
  EXPECT_EQ(flow.particles().size(), kMost);
  frames(e, 60);
  EXPECT_EQ(flow.particles().size(), kMost);
  // The burst dies at 2 s; the flow fills the room it left within a second, and no more.
  frames(e, 150);
  EXPECT_EQ(flow.particles().size(), kMost);
  EXPECT_TRUE(flow.isEmitting());

  auto& cheer = confetti(e, "cheer");
  cheer.lifetimeMin = cheer.lifetimeMax = 100.0f;
  for (int i = 0; i < 80; ++i) cheer.play();
  EXPECT_EQ(cheer.particles().size(), kMost);
}

// A particle reads back the colour, alpha and depth it was born with, whatever the emitter's
// colours and place are later: the emitter keeps them once for all the particles born alike.
TEST(ParticleEmitter, EachParticleKeepsTheColourAndDepthItWasBornWith) {
  Engine e;
  auto& p = confetti(e, "sprinkles");
  p.burst = 3;
  p.lifetimeMin = p.lifetimeMax = 5.0f;
  const Color half{0.2f, 0.4f, 0.6f, 0.5f};
  p.colors = {half};
  p.play();
  // Just born: not faded yet, the colour's own alpha to the bit.
  for (const Particle& q : p.particles()) {
    EXPECT_EQ(q.color, half);
    EXPECT_EQ(q.startAlpha, 0.5f);
  }
  // Two colours that compare equal but differ in the sign of a zero: each particle keeps its own.
  p.colors = {{0.0f, 1.0f, 0.0f, 1.0f}, {-0.0f, 1.0f, 0.0f, 1.0f}};
  p.burst = 20;
  p.gameObject().setPosition({1.0f, 2.0f, 3.0f});
  p.play();
  frames(e, 1);
  const auto all = p.particles();
  ASSERT_EQ(all.size(), 23u);
  int minus = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Particle q = all[i];
    EXPECT_EQ(q.position.z, i < 3 ? 0.0f : 3.0f) << i;
    EXPECT_EQ(q.startAlpha, i < 3 ? 0.5f : 1.0f) << i;
    if (i < 3) {
      EXPECT_EQ((Color{q.color.r, q.color.g, q.color.b, 0.5f}), half) << i;
    }
    if (i >= 3 && std::signbit(q.color.r)) ++minus;
  }
  EXPECT_GT(minus, 0);
  EXPECT_LT(minus, 20);

  // Colours that change on every frame while particles fly: the emitter keeps only the living
  // particles' colours, and each particle still has its own.
  auto& flicker = confetti(e, "flicker");
  flicker.burst = 1;
  flicker.fadeOut = false;
  flicker.lifetimeMin = flicker.lifetimeMax = 0.1f;
  constexpr int kPlays = 2 * ParticleEmitter::kMaxParticles + 100;
  for (int i = 0; i < kPlays; ++i) {
    flicker.colors = {{static_cast<float>(i) / kPlays, 0.5f, 0.25f, 1.0f}};
    flicker.play();
    frames(e, 1);
  }
  const auto living = flicker.particles();
  ASSERT_GE(living.size(), 2u);
  for (std::size_t i = 0; i < living.size(); ++i) {
    const float born = static_cast<float>(kPlays - living.size() + i) / kPlays;
    EXPECT_EQ(living[i].color, (Color{born, 0.5f, 0.25f, 1.0f})) << i;
  }
}

TEST(ParticleEmitter, PlayOnAwakeAndSettingsFromTheSceneFile) {
  const auto json = nlohmann::json::parse(R"json({
    "burst": 5, "rate": 2, "duration": 3, "looping": true, "playOnAwake": true,
    "lifetimeMin": 1, "lifetimeMax": 2, "speedMin": 1, "speedMax": 1.5, "direction": 270,
    "spread": 30, "gravity": 0, "sizeMin": 0.1, "sizeMax": 0.2, "spinMax": 90, "area": [2, 0],
    "colors": [[1, 1, 0]], "sprite": "sprinkle (5)", "sortingOrder": 7, "fadeOut": false,
    "seed": 42})json");
  Fields f(json, "/objects/0/components/0");
  auto p = std::make_unique<ParticleEmitter>();
  p->configure(f);
  EXPECT_TRUE(f.unread().empty());
  EXPECT_EQ(p->seed, 42u);
  EXPECT_EQ(p->sprite, "sprinkle (5)");
  EXPECT_EQ(p->sortingOrder, 7);

  Engine e;
  auto& o = e.scene().create("drops");
  auto& emitter = static_cast<ParticleEmitter&>(o.addComponent(std::move(p)));
  EXPECT_TRUE(emitter.isEmitting());
  EXPECT_EQ(emitter.particles().size(), 5u);
  for (const Particle& q : emitter.particles()) {
    EXPECT_LT(q.velocity.y, 0.0f);  // downwards
    EXPECT_LE(std::abs(q.position.x), 1.0f);
  }

  for (const char* bad :
       {R"({"seed": -1})", R"({"lifetimeMin": 2, "lifetimeMax": 1})", R"({"burst": -3})",
        R"({"burst": 1001})", R"({"burst": 2147483647})", R"({"rate": -1})", R"({"rate": 1e9})"}) {
    const auto j = nlohmann::json::parse(bad);
    Fields bf(j, "/x");
    ParticleEmitter b;
    EXPECT_THROW(b.configure(bf), SceneFileError) << bad;
  }
}

}  // namespace
}  // namespace bake::test
