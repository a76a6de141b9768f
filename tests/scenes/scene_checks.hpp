// Small helpers shared by the scene playthrough tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/sprite.hpp"
#include "support/test_player.hpp"

namespace bake {

// World position of an object (active or not) as the player sees it.
inline Vec3 where(TestPlayer& p, const std::string& name) {
  GameObject* o = p.object(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? o->position() : Vec3{};
}

inline bool at(TestPlayer& p, const std::string& name, float x, float y, float tolerance = 0.01f) {
  const Vec3 w = where(p, name);
  return std::abs(w.x - x) <= tolerance && std::abs(w.y - y) <= tolerance;
}

// Whether the object's touch button is switched on, as the trace's probe reports it.
inline bool buttonEnabled(TestPlayer& p, const std::string& name) {
  const auto probe = p.probe(name);
  EXPECT_TRUE(probe.contains("button_enabled")) << name << " has no touch button";
  return probe.value("button_enabled", false);
}

inline float alphaOf(TestPlayer& p, const std::string& name) {
  GameObject* o = p.object(name);
  EXPECT_NE(o, nullptr) << name;
  Sprite* s = o ? o->get<Sprite>() : nullptr;
  EXPECT_NE(s, nullptr) << name << " has no sprite";
  return s ? s->color.a : -1.0f;
}

// The `field` of every trace event of kind `event` since `mark`: the clips of "sound" events, the
// emitters of "particles" events, the texts of "log" events.
inline std::vector<std::string> traceSince(TestPlayer& p, std::size_t mark,
                                           const std::string& event, const std::string& field) {
  std::vector<std::string> out;
  for (const auto& e : p.since(mark))
    if (e["event"] == event && e.contains(field)) out.push_back(e[field]);
  return out;
}

// Whether the clip was played, or the emitter burst, since `mark`.
inline bool soundedSince(TestPlayer& p, std::size_t mark, const std::string& clip) {
  const auto clips = traceSince(p, mark, "sound", "clip");
  return std::find(clips.begin(), clips.end(), clip) != clips.end();
}
inline bool burstSince(TestPlayer& p, std::size_t mark, const std::string& emitter) {
  const auto emitters = traceSince(p, mark, "particles", "emitter");
  return std::find(emitters.begin(), emitters.end(), emitter) != emitters.end();
}

// Game seconds until `done` holds, or -1 when it does not within maxSeconds.
template <class F>
double secondsUntil(TestPlayer& p, F done, double maxSeconds) {
  const double t0 = p.engine().time().game;
  if (!p.waitUntil(done, maxSeconds)) return -1.0;
  return p.engine().time().game - t0;
}

}  // namespace bake
