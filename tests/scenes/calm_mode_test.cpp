// Calm mode changes how the game looks and sounds, never what it does: the three levels played
// with "calm" on run the same steps and scene loads in the same frames as with it off, every tween
// ends on the same position, scale and turn, and no confetti or sparkle emitter has more than its
// calm few in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "level_scripts.hpp"
#include "platform/core/play_options.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/tween/tween.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

struct Play {
  std::vector<std::string> steps;  // "level frame event" for every step and scene load
  // "level object kind value" as each tween ends, and the frame it ended in.
  std::vector<std::pair<std::string, std::uint64_t>> tweenEnds;
  std::map<std::string, std::size_t> mostAlive;  // burst-only emitter -> most particles at once
};

// A single-run tween as last seen running.
struct Running {
  const GameObject* object;
  TweenKind kind;
  Axes to;
  std::uint64_t created;
  float left;  // seconds of its run still to go
};

// The axes a tween drove on the object, as it ended.
std::string ended(const std::string& level, const Running& r) {
  const GameObject& o = *r.object;
  const Vec3 value = r.kind == TweenKind::Scale       ? o.localScale()
                     : r.kind == TweenKind::Rotate    ? Vec3{0.0f, 0.0f, o.rotation()}
                     : r.kind == TweenKind::MoveLocal ? o.localPosition()
                                                      : o.position();
  std::ostringstream s;
  s << level << ' ' << o.name() << ' ' << static_cast<int>(r.kind);
  if (r.to.x) s << " x " << value.x;
  if (r.to.y) s << " y " << value.y;
  if (r.to.z) s << " z " << value.z;
  return s.str();
}

// Something it hangs from is still on its way (a lid on a jar that slides off), so where it is
// now is partly the other tween's.
bool carried(const TweenRunner& runner, const GameObject& o) {
  for (const GameObject* up = o.parent(); up; up = up->parent())
    if (runner.hasTweens(*up)) return true;
  return false;
}

Play playAll(bool calm) {
  TestPlayerOptions options;
  options.traceSteps = true;
  TestPlayer p(options);
  { std::ofstream(p.dataFolder() / "settings.json") << "{\"calm\": " << (calm ? 1 : 0) << "}"; }
  Play play;
  std::size_t seen = 0;
  std::string current;
  std::map<const Tween*, Running> running;
  std::string scene;
  playLevels(p, [&](const char* level, int) {
    Engine& e = p.engine();
    EXPECT_EQ(calmMode(e), calm);
    if (current != level) {
      current = level;
      seen = 0;
    }
    const auto& trace = p.trace();
    for (; seen < trace.size(); ++seen) {
      const auto& event = trace[seen];
      if (event["event"] == "step" || event["event"] == "scene")
        play.steps.push_back(current + ' ' + event.dump());
    }
    if (e.sceneName() != scene) {
      scene = e.sceneName();
      running.clear();
    }
    // Tweens that ran their whole length since the last frame (not the ones stopped on the way).
    const auto& runner = e.system<TweenRunner>();
    std::map<const Tween*, Running> now;
    e.scene().forEach([&](GameObject& o) {
      for (const Tween* t : runner.tweensOf(o))
        if (t->started && t->loop == LoopKind::None)
          now[t] = {&o, t->kind, t->to, t->createdFrame, t->duration - t->legTime};
    });
    for (const auto& [t, r] : running) {
      auto it = now.find(t);
      const bool gone = it == now.end() || it->second.created != r.created;
      if (gone && r.left <= e.time().delta + 1e-4f && e.scene().contains(r.object) &&
          !carried(runner, *r.object))
        play.tweenEnds.emplace_back(ended(current, r), e.time().frame);
    }
    running = std::move(now);
    e.scene().forEach([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (const ParticleEmitter* em : o.getAll<ParticleEmitter>())
        if (em->burstOnly()) {
          std::size_t& most = play.mostAlive[scene + '/' + o.name()];
          most = std::max(most, em->particles().size());
        }
    });
  });
  // Tweens ending in the same frame come in no particular order.
  std::sort(play.tweenEnds.begin(), play.tweenEnds.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
  });
  return play;
}

TEST(CalmMode, PlaysTheSameGameGentlyFrameForFrame) {
  const Play normal = playAll(false);
  const Play calm = playAll(true);
  ASSERT_FALSE(normal.steps.empty());
  EXPECT_EQ(calm.steps, normal.steps);
  ASSERT_FALSE(normal.tweenEnds.empty());
  // Every tween ends on the same value. It ends in the same frame too, but for one: a pulsing
  // thing grabbed mid-pulse keeps the size it had then, its box too, so the frying spatula
  // touches the donut's side a frame later or sooner, as a finger a hair away would.
  ASSERT_EQ(calm.tweenEnds.size(), normal.tweenEnds.size());
  for (std::size_t i = 0; i < calm.tweenEnds.size(); ++i) {
    EXPECT_EQ(calm.tweenEnds[i].first, normal.tweenEnds[i].first);
    EXPECT_NEAR(static_cast<double>(calm.tweenEnds[i].second),
                static_cast<double>(normal.tweenEnds[i].second), 1.0)
        << calm.tweenEnds[i].first;
  }

  // The confetti and sparkles: a full burst without calm, a few at most with it.
  std::size_t mostNormal = 0;
  for (const auto& [name, most] : normal.mostAlive) mostNormal = std::max(mostNormal, most);
  EXPECT_GT(mostNormal, static_cast<std::size_t>(ParticleEmitter::kCalmBurst));
  ASSERT_EQ(calm.mostAlive.size(), normal.mostAlive.size());
  for (const auto& [name, most] : calm.mostAlive) {
    SCOPED_TRACE(name);
    EXPECT_LE(most, static_cast<std::size_t>(ParticleEmitter::kCalmBurst));
    if (normal.mostAlive.at(name) > 0) {
      EXPECT_GT(most, 0u);
    }
  }
}

}  // namespace
}  // namespace bake
