// Small helpers shared by the scene playthrough tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "support/test_player.hpp"
#include "toolkit/drag_frame.hpp"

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

// A tap on a button, and the button's own press animation (up and down, then its message).
inline bool press(TestPlayer& p, const std::string& button) {
  const bool ok = p.tap(button);
  p.wait(0.25);
  return ok;
}

// Whether the object's sprite is fully shown, or fully see-through.
inline bool shown(TestPlayer& p, const std::string& name) {
  return alphaOf(p, name) == 1.0f;
}
inline bool hidden(TestPlayer& p, const std::string& name) {
  return alphaOf(p, name) == 0.0f;
}

// Whether the object still has its box collider, and whether it has one switched on.
inline bool hasCollider(TestPlayer& p, const std::string& name) {
  return p.probe(name).contains("collider_enabled");
}
inline bool colliderOn(TestPlayer& p, const std::string& name) {
  return p.probe(name).value("collider_enabled", false);
}

// How many log lines of exactly that text came since `mark`.
inline int logsSince(TestPlayer& p, std::size_t mark, const std::string& text) {
  const auto texts = traceSince(p, mark, "log", "text");
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// Game seconds until `done` holds, or -1 when it does not within maxSeconds.
template <class F>
double secondsUntil(TestPlayer& p, F done, double maxSeconds) {
  const double t0 = p.engine().time().game;
  if (!p.waitUntil(done, maxSeconds)) return -1.0;
  return p.engine().time().game - t0;
}

// What followed a press of a Next button: whether the next scene really loaded (a load refused
// for a broken file does not count, even though its error names the scene), and every error line
// since `mark`. A station's way on is right only with `loaded` and no `errors`.
struct NextLoad {
  bool loaded = false;
  std::vector<std::string> errors;
};
inline NextLoad nextLoadSince(TestPlayer& p, std::size_t mark, const std::string& scene) {
  NextLoad out;
  for (const auto& e : p.since(mark)) {
    if (e["event"] == "scene" && e["name"] == scene) out.loaded = true;
    if (e["event"] == "log" && e["level"] == "error") out.errors.push_back(e["text"]);
  }
  return out;
}

// Checks that the next scene loaded with no error line since `mark`; a failure names the caller.
inline void expectNextLoaded(TestPlayer& p, std::size_t mark, const std::string& scene,
                             std::source_location where = std::source_location::current()) {
  const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                     "the way on to " + scene);
  const NextLoad next = nextLoadSince(p, mark, scene);
  EXPECT_TRUE(next.loaded) << "no load of " << scene;
  for (const std::string& error : next.errors) ADD_FAILURE() << error;
}

// How many interstitials of that placement have been asked for so far.
inline int interstitials(TestPlayer& p, int placement) {
  int n = 0;
  for (const auto& e : p.events("ad"))
    if (e["call"] == "interstitial" && e["placement"] == placement) ++n;
  return n;
}

// Presses the object where it is grabbed (its collider's centre) and moves the finger so that the
// object's position (held by its drag) passes the given points, the last one reached in one
// frame; the finger stays down.
inline bool carry(TestPlayer& p, const std::string& name, std::initializer_list<Vec2> points) {
  if (!p.press(name)) return false;
  const Vec3 grab = p.object(name)->require<DragFrame>().grabOffset();
  std::size_t i = 0;
  for (const Vec2 pt : points) {
    const bool last = ++i == points.size();
    if (!p.moveTo(pt.x - grab.x, pt.y - grab.y, last ? 1.0 / 60.0 : 0.3)) return false;
  }
  return true;
}

// Where a finger at world point f is, as a drag sees it: aimed through the camera onto the screen
// and turned back into a world point, which rounds.
inline Vec2 fingerSeen(TestPlayer& p, Vec2 f) {
  const Camera& cam = *Camera::main(p.engine());
  const Vec3 s = cam.worldToScreen({f.x, f.y, 0.0f});
  const Vec3 w = cam.screenToWorld({s.x, s.y, 0.0f});
  return {w.x, w.y};
}

// The finger coordinate on `axis` (0: x, 1: y) that brings an object held with `offset` onto
// `edge`, or, where the screen's rounding cannot put it exactly there, as near to it as it gets
// on the side `outside` (+1: above the edge, -1: below). Returns the finger coordinate and where
// the object lands.
inline std::pair<float, float> fingerOnEdge(TestPlayer& p, int axis, float edge, float offset,
                                            float outside) {
  auto landed = [&](float t) {
    const Vec2 seen = fingerSeen(p, axis == 0 ? Vec2{t, 0.0f} : Vec2{0.0f, t});
    return (axis == 0 ? seen.x : seen.y) + offset;
  };
  std::pair<float, float> best{edge - offset, landed(edge - offset)};
  float bestGap = std::numeric_limits<float>::infinity();
  for (float dir : {1e9f, -1e9f}) {
    float t = edge - offset;
    for (int k = 0; k < 512; ++k, t = std::nextafter(t, dir)) {
      const float l = landed(t);
      const float gap = (l - edge) * outside;
      if (gap >= 0.0f && gap < bestGap) {
        bestGap = gap;
        best = {t, l};
      }
    }
  }
  return best;
}

// Presses the object so that it can be led onto the line coordinate[axis] == edge, exactly where
// some grab point allows it, otherwise as near as the screen lets it from the side `outside`.
// Returns the finger coordinate that puts it there and where it lands.
inline std::pair<float, float> pressForEdge(TestPlayer& p, const std::string& name, int axis,
                                            float edge, float outside) {
  const Vec3 pos = where(p, name);
  Vec2 bestGrab{pos.x, pos.y};
  std::pair<float, float> best{0.0f, std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 400; ++i) {
    Vec2 grab{pos.x, pos.y};
    (axis == 0 ? grab.x : grab.y) += 0.0002f * static_cast<float>(i);
    const Vec2 seen = fingerSeen(p, grab);
    const float offset = axis == 0 ? pos.x - seen.x : pos.y - seen.y;
    const auto found = fingerOnEdge(p, axis, edge, offset, outside);
    if (std::abs(found.second - edge) < std::abs(best.second - edge)) {
      best = found;
      bestGrab = grab;
    }
    if (found.second == edge) break;
  }
  EXPECT_TRUE(p.press(bestGrab.x, bestGrab.y));
  return best;
}

// The fixture of a station's tests: its player and the checks every station asks of it, by
// object name.
class StationTest : public ::testing::Test {
 protected:
  bool press(const std::string& button) { return bake::press(p, button); }
  bool shown(const std::string& name) { return bake::shown(p, name); }
  bool hidden(const std::string& name) { return bake::hidden(p, name); }
  bool hasCollider(const std::string& name) { return bake::hasCollider(p, name); }
  bool colliderOn(const std::string& name) { return bake::colliderOn(p, name); }
  // The sound sources played, their clips, and the emitters burst since `mark`, in order.
  std::vector<std::string> soundsSince(std::size_t mark) {
    return traceSince(p, mark, "sound", "source");
  }
  std::vector<std::string> clipsSince(std::size_t mark) {
    return traceSince(p, mark, "sound", "clip");
  }
  std::vector<std::string> burstsSince(std::size_t mark) {
    return traceSince(p, mark, "particles", "emitter");
  }
  int logsSince(std::size_t mark, const std::string& text) {
    return bake::logsSince(p, mark, text);
  }

  TestPlayer p;
};

}  // namespace bake
