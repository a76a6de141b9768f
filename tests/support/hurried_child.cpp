#include "support/hurried_child.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "toolkit/drag_frame.hpp"
#include "toolkit/touch_button.hpp"

namespace bake {

namespace {

// The second of a double tap comes this long after the first, at the most and at the least.
constexpr double kEchoMin = 0.1;
constexpr double kEchoMax = 0.8;
// How far inside the screen's edges a child's finger presses, in world units.
constexpr float kEdgeMargin = 0.15f;
// A child's fastest: a new press comes at least this long after the last release.
constexpr double kQuickestGap = 0.1;
// How long a command meant for the next scene waits for the hurried run to get there.
constexpr double kSceneWaitSeconds = 60.0;
constexpr double kTimeSlack = 1e-6;
// A grab that came too early is tried again, this many times at the most, once the object has
// settled (or this long has passed).
constexpr int kDragAttempts = 5;
// The sound every drag of the game plays when its drop is refused.
constexpr std::string_view kRefusalSound = "chun";
constexpr double kSettleSeconds = 3.0;

// The world point a script target names now: an object's collider centre (or its position).
std::optional<Vec2> worldOf(Engine& engine, const ScriptTarget& target) {
  if (target.name.empty()) return target.world;
  GameObject* o = engine.scene().find(target.name);
  if (!o) return std::nullopt;
  if (const auto* box = o->get<BoxCollider>()) return box->worldCenter().xy();
  return o->position().xy();
}

std::string stepKey(const nlohmann::json& e) {
  std::string key = e.value("object", "") + "." + e.value("name", "");
  if (e.contains("arg")) key += "/" + std::to_string(e["arg"].get<int>());
  return key;
}

}  // namespace

std::string hurryName(Hurry hurry) {
  switch (hurry) {
    case Hurry::None:
      return "clean";
    case Hurry::DoubleTaps:
      return "double taps";
    case Hurry::EarlyDrags:
      return "early drags";
    case Hurry::ButtonBursts:
      return "button bursts";
  }
  return "?";
}

PlayOutcome outcomeOf(const std::vector<nlohmann::json>& trace,
                      const std::set<std::string>& meantRepeats) {
  PlayOutcome o;
  for (const auto& e : trace) {
    const std::string kind = e.value("event", "");
    if (kind == "scene") {
      o.visits.push_back({e.value("name", ""), {}});
    } else if (kind == "step") {
      if (meantRepeats.count(e.value("object", "") + "." + e.value("name", ""))) continue;
      if (o.visits.empty()) o.visits.push_back({});
      ++o.visits.back().steps[stepKey(e)];
    } else if (kind == "setting") {
      o.settings.push_back(e.value("key", "") + "=" + std::to_string(e.value("value", 0)));
    } else if (kind == "log" && e.value("level", "") == "error") {
      o.errors.push_back(e.value("text", ""));
    }
  }
  return o;
}

std::vector<std::string> outcomeDifferences(const PlayOutcome& clean, const PlayOutcome& hurried) {
  std::vector<std::string> lines;
  auto names = [](const PlayOutcome& o) {
    std::string s;
    for (const auto& v : o.visits) s += (s.empty() ? "" : " ") + v.scene;
    return s;
  };
  if (names(clean) != names(hurried))
    lines.push_back("the scenes: " + names(hurried) + " (the clean run: " + names(clean) + ")");
  // The scene a play ends in ran its steps for as long as the play happened to stay there: only
  // its name counts.
  const std::size_t both = std::min(clean.visits.size(), hurried.visits.size());
  const bool sameEnd = clean.visits.size() == hurried.visits.size();
  for (std::size_t i = 0; i < both && !(sameEnd && i + 1 == both); ++i) {
    const SceneVisit& c = clean.visits[i];
    const SceneVisit& h = hurried.visits[i];
    std::set<std::string> keys;
    for (const auto& [k, n] : c.steps) keys.insert(k);
    for (const auto& [k, n] : h.steps) keys.insert(k);
    for (const std::string& k : keys) {
      const auto ci = c.steps.find(k);
      const auto hi = h.steps.find(k);
      const int cn = ci == c.steps.end() ? 0 : ci->second;
      const int hn = hi == h.steps.end() ? 0 : hi->second;
      if (cn != hn)
        lines.push_back(h.scene + ": " + k + " ran " + std::to_string(hn) +
                        (hn == 1 ? " time" : " times") + ", the clean run " + std::to_string(cn));
    }
  }
  // Where the grabbed things ended, in the visits both runs looked at (a hurried run looks at its
  // station only).
  constexpr float kSamePlace = 0.05f;
  auto place = [](const RestPlace& r) {
    if (!r.active) return std::string("hidden");
    char text[64];
    std::snprintf(text, sizeof text, "at (%.2f, %.2f)", static_cast<double>(r.at.x),
                  static_cast<double>(r.at.y));
    return std::string(text);
  };
  for (const auto& [visit, places] : hurried.rests) {
    const auto c = clean.rests.find(visit);
    if (c == clean.rests.end() || static_cast<std::size_t>(visit) >= hurried.visits.size())
      continue;
    for (const auto& [name, h] : places) {
      const auto ci = c->second.find(name);
      if (ci == c->second.end()) continue;
      const RestPlace& cp = ci->second;
      if (cp.moving || h.moving) continue;
      if (cp.active == h.active && (!h.active || (cp.at - h.at).length() <= kSamePlace)) continue;
      lines.push_back(hurried.visits[static_cast<std::size_t>(visit)].scene + ": \"" + name +
                      "\" ends " + place(h) + ", in the clean run " + place(cp));
    }
  }
  if (clean.settings != hurried.settings) {
    std::string s;
    for (const auto& v : hurried.settings) s += " " + v;
    lines.push_back("the saved values:" + (s.empty() ? std::string(" none") : s));
  }
  for (const auto& e : hurried.errors) lines.push_back("an error line: " + e);
  return lines;
}

class HurriedChild::SceneWatch : public EngineObserver {
 public:
  SceneWatch(Engine& engine, HurriedChild& child) : engine_(engine), child_(child) {
    engine.events().add(this);
  }
  ~SceneWatch() override { engine_.events().remove(this); }
  SceneWatch(const SceneWatch&) = delete;
  SceneWatch& operator=(const SceneWatch&) = delete;
  void onScene(const std::string& /*name*/) override {
    ++child_.visit_;
    child_.sceneStartedAt_ = engine_.time().game;
  }
  void onStep(const std::string& /*object*/, std::string_view /*name*/,
              std::optional<int> /*arg*/) override {
    ++child_.stepsRun_;
  }
  void onSoundPlayed(const SoundPlayed& s) override { child_.sounds_.push_back(s.source); }

 private:
  Engine& engine_;
  HurriedChild& child_;
};

HurriedChild::HurriedChild(TestPlayer& player, Hurry hurry, int station, std::uint64_t seed)
    : player_(player),
      runner_(std::make_unique<HeadlessRunner>(player.engine())),
      script_(std::make_unique<ScriptPlayer>(runner_->frameSeconds())),
      watch_(std::make_unique<SceneWatch>(player.engine(), *this)),
      hurry_(hurry),
      station_(station),
      random_(seed) {}

HurriedChild::~HurriedChild() = default;

bool HurriedChild::hurrying() const {
  return hurry_ != Hurry::None && (station_ < 0 || visit_ == station_);
}

void HurriedChild::frame() {
  runner_->frame();
  if (afterFrame_) afterFrame_();
  if (station_ >= 0 && visit_ != station_) return;  // only the hurried station is compared
  Scene& scene = player_.engine().scene();
  const auto* tweens = player_.engine().findSystem<TweenRunner>();
  for (const std::string& name : grabbed_) {
    const GameObject* o = scene.findAny(name);
    RestPlace& r = rests_[visit_][name];
    r = {};
    if (!o) continue;
    r.active = o->activeInHierarchy();
    r.at = o->position().xy();
    if (tweens)
      for (const Tween* t : tweens->tweensOf(*o))
        if (t->started && !t->paused && !t->finished) r.moving = true;
  }
}

double HurriedChild::nextDelay() {
  // splitmix64: the same delays on every machine.
  std::uint64_t z = (random_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  const double unit = static_cast<double>(z >> 11) / 9007199254740992.0;
  return kEchoMin + (kEchoMax - kEchoMin) * unit;
}

std::string HurriedChild::run(ScriptCommand command) {
  script_->add(std::move(command));
  while (script_->beforeFrame(player_.engine())) frame();
  return script_->failed() ? script_->error() : std::string();
}

std::optional<Vec2> HurriedChild::grabPoint(const std::string& name, bool atCentre) {
  Engine& e = player_.engine();
  // A new scene takes no press in its first moment: a hurried child's press then is lost, so it
  // waits that moment out like any other.
  if (e.time().real < e.input().refusesPressesUntil()) return std::nullopt;
  GameObject* o = e.scene().find(name);
  if (!o || !o->live()) return std::nullopt;
  const auto* box = o->get<BoxCollider>();
  Camera* camera = Camera::main(e);
  if (!box || !box->enabled() || !camera) return std::nullopt;
  // The part of the collider on the screen (a child grabs what shows of a thing sliding in),
  // kept a little inside the screen's edges; its middle.
  const Vec2 screen = e.screenSize();
  const Vec2 low = camera->screenToWorld({0.0f, 0.0f, 0.0f}).xy() + Vec2{kEdgeMargin, kEdgeMargin};
  const Vec2 high =
      camera->screenToWorld({screen.x, screen.y, 0.0f}).xy() - Vec2{kEdgeMargin, kEdgeMargin};
  Vec2 from = box->worldCorners()[0];
  Vec2 to = from;
  for (const Vec2& c : box->worldCorners()) {
    from = {std::min(from.x, c.x), std::min(from.y, c.y)};
    to = {std::max(to.x, c.x), std::max(to.y, c.y)};
  }
  from = {std::max(from.x, low.x), std::max(from.y, low.y)};
  to = {std::min(to.x, high.x), std::min(to.y, high.y)};
  if (from.x > to.x || from.y > to.y) return std::nullopt;
  const Vec2 centre = box->worldCenter().xy();
  if (atCentre && (centre.x < from.x || centre.x > to.x || centre.y < from.y || centre.y > to.y))
    return std::nullopt;
  const Vec2 at = atCentre ? centre : (from + to) * 0.5f;
  const Vec3 s = camera->worldToScreen({at.x, at.y, 0.0f});
  const std::vector<RayHit> hits = raycastColliders(e, camera->screenRay({s.x, s.y}));
  if (hits.empty() || &hits.front().collider->gameObject() != o) return std::nullopt;
  return at;
}

bool HurriedChild::pressable(const std::string& name, bool atCentre) {
  return grabPoint(name, atCentre).has_value();
}

void HurriedChild::burstIfAnimating() {
  Engine& e = player_.engine();
  const auto* tweens = e.findSystem<TweenRunner>();
  if (!tweens || !burst_.empty()) return;
  std::set<const void*> now;
  e.scene().forEachActive([&](GameObject& o) {
    for (const Tween* t : tweens->tweensOf(o))
      if (t->started && !t->paused && !t->finished && t->loop == LoopKind::None) now.insert(t);
  });
  // A new animation (one that was not running a moment ago) starts a new burst; so does the next
  // animation after a still moment.
  const bool fresh =
      std::any_of(now.begin(), now.end(), [&](const void* t) { return !animating_.count(t); });
  animating_ = std::move(now);
  if (fresh || animating_.empty()) tapped_.clear();
  if (animating_.empty()) return;
  // Every button a child sees and could press, each once in this animation: live, on the
  // screen, not see-through.
  e.scene().forEachActive([&](GameObject& o) {
    const auto* button = o.get<TouchButton>();
    const auto* box = o.get<BoxCollider>();
    if (!button || !button->enabled() || !box || !box->enabled() || o.goingAway()) return;
    if (const auto* sprite = o.get<Sprite>(); sprite && sprite->color.a < 0.01f) return;
    std::string problem;
    if (!ScriptPlayer::aim(e, ScriptTarget{"", box->worldCenter().xy()}, problem)) return;
    if (tapped_.insert(&o).second) burst_.insert(burst_.begin(), o.name());
  });
}

void HurriedChild::wait(double seconds, const ScriptCommand* nextDrag) {
  Engine& e = player_.engine();
  // Past the hurried station the child plays calmly again: what the hurry took is not taken off
  // the waits of the stations after it, where the script waits for things to come.
  if (!hurrying()) debt_ = 0.0;
  const double paid = std::min(seconds, debt_);
  debt_ -= paid;
  seconds -= paid;
  const double startGame = e.time().game;
  const double startReal = e.time().real;
  auto elapsed = [&] {
    // A stopped game clock would never end the wait; then real time counts, as in scripts.
    return e.time().timeScale > 0.0f ? e.time().game - startGame : e.time().real - startReal;
  };
  for (;;) {
    if (hurry_ == Hurry::ButtonBursts && hurrying()) burstIfAnimating();
    if (!burst_.empty()) {
      const auto at = worldOf(e, ScriptTarget{burst_.back(), {}});
      burst_.pop_back();
      if (!at) continue;
      ScriptCommand tap;
      tap.op = ScriptOp::Tap;
      tap.target = {"", *at};
      tap.file = "button burst";
      ++gestures_;
      if (!run(std::move(tap)).empty()) script_->clearError();  // it has left the screen since
      const double gapEnds = e.time().game + kQuickestGap;
      while (e.time().game + kTimeSlack < gapEnds) frame();
      continue;
    }
    if (elapsed() + kTimeSlack >= seconds) break;
    if (nextDrag && hurry_ == Hurry::EarlyDrags && hurrying() && elapsed() >= kQuickestGap &&
        (nextDrag->op == ScriptOp::Drag ? pressable(nextDrag->name, false)
                                        : pressable(nextDrag->target.name, true)))
      break;
    frame();
  }
  debt_ += std::max(0.0, elapsed() - seconds);
}

std::string HurriedChild::tapTwice(const ScriptCommand& tap) {
  Engine& e = player_.engine();
  const std::optional<Vec2> at = worldOf(e, tap.target);
  const int visitAtTap = visit_;
  if (std::string problem = run(tap); !problem.empty()) return problem;
  const double delay = nextDelay();
  const double until = e.time().game + delay;
  while (e.time().game + kTimeSlack < until) frame();
  // A scene takes no taps in its first moment: a second tap that late still belongs to the first.
  const bool sameTap =
      visit_ == visitAtTap || e.time().game - sceneStartedAt_ < Engine::kSceneSettleSeconds;
  if (at && sameTap) {
    ScriptCommand echo = tap;
    echo.target = {"", *at};
    ++gestures_;
    if (!run(std::move(echo)).empty()) script_->clearError();  // that spot is off this screen
  }
  debt_ += delay + 2.0 * runner_->frameSeconds();
  return {};
}

std::vector<HurriedChild::Slide> HurriedChild::slidesOf(const std::string& name) {
  std::vector<Slide> slides;
  Engine& e = player_.engine();
  const auto* tweens = e.findSystem<TweenRunner>();
  GameObject* o = e.scene().find(name);
  if (!o || !tweens) return slides;
  for (const Tween* t : tweens->tweensOf(*o))
    if ((t->kind == TweenKind::Move || t->kind == TweenKind::MoveLocal) &&
        t->loop == LoopKind::None && !t->finished)
      slides.push_back({t, t->createdFrame});
  return slides;
}

std::string HurriedChild::carry(const ScriptCommand& drag) {
  // Pressed where it shows, and carried so that it arrives where the script carries it.
  Engine& e = player_.engine();
  GameObject* grabbed = e.scene().find(drag.name);
  const std::optional<Vec2> at = grabPoint(drag.name, false);
  const std::optional<Vec2> to = worldOf(e, drag.target);
  if (!grabbed || !at || !to) return run(drag);
  const Vec2 offset = *at - grabbed->get<BoxCollider>()->worldCenter().xy();
  ScriptCommand press = drag;
  press.op = ScriptOp::Press;
  press.target = {"", *at};
  ScriptCommand move = drag;
  move.op = ScriptOp::Move;
  move.target = {"", *to + offset};
  ScriptCommand release = drag;
  release.op = ScriptOp::Release;
  for (ScriptCommand* c : {&press, &move, &release})
    if (std::string problem = run(*c); !problem.empty()) return problem;
  return {};
}

std::string HurriedChild::dragUntilTaken(const ScriptCommand& drag) {
  Engine& e = player_.engine();
  auto takesDrags = [&] {
    const GameObject* o = e.scene().find(drag.name);
    const auto* d = o ? o->get<DragFrame>() : nullptr;
    return d && d->enabled();
  };
  for (int attempt = 0;; ++attempt) {
    // A press on an object that takes no drag yet does nothing: the child presses again until it
    // does, which is the first frame it does and shows on the screen (things wait out of view).
    const double ready = e.time().game + kSceneWaitSeconds;
    while (!(takesDrags() && pressable(drag.name, false)) && e.time().game < ready) frame();
    const int stepsBefore = stepsRun_;
    sounds_.clear();
    ++gestures_;
    // The moves under way when the child grabs (the slide in): the grab or the drop must end them,
    // or they carry the object off again once it is put down.
    const std::vector<Slide> slides = slidesOf(drag.name);
    if (std::string problem = carry(drag); !problem.empty()) return problem;
    for (const Slide& kept : slidesOf(drag.name)) {
      if (std::find(slides.begin(), slides.end(), kept) == slides.end()) continue;
      notes_.push_back(e.sceneName() + ": \"" + drag.name + "\" keeps the move it had when " +
                       "grabbed" + (kept.tween->paused ? " (paused)" : "") +
                       " after its drag ended");
      break;
    }
    // A drop refused for coming too early plays the refusal and runs no step: the child tries
    // again once the object has settled.
    const auto* tweens = e.findSystem<TweenRunner>();
    const double until = e.time().game + kSettleSeconds;
    auto moving = [&] {
      GameObject* now = e.scene().find(drag.name);
      return now && tweens && !tweens->tweensOf(*now).empty();
    };
    while (moving() && e.time().game < until) frame();
    const bool refused =
        stepsRun_ == stepsBefore &&
        std::find(sounds_.begin(), sounds_.end(), kRefusalSound) != sounds_.end() &&
        pressable(drag.name, false);
    if (!refused || attempt + 1 >= kDragAttempts) return {};
  }
}

std::string HurriedChild::play(const std::vector<ScriptCommand>& commands,
                               const std::vector<int>* cleanVisits,
                               std::function<void()> afterFrame) {
  Engine& e = player_.engine();
  afterFrame_ = std::move(afterFrame);
  for (const ScriptCommand& c : commands) {
    const std::string& name = c.op == ScriptOp::Drag ? c.name : c.target.name;
    if ((c.op == ScriptOp::Drag || c.op == ScriptOp::Press) && !name.empty() &&
        std::find(grabbed_.begin(), grabbed_.end(), name) == grabbed_.end())
      grabbed_.push_back(name);
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ScriptCommand& c = commands[i];
    if (cleanVisits && i < cleanVisits->size()) {
      const int want = (*cleanVisits)[i];
      if (want < visit_) {
        began_.push_back(-1);  // meant for a scene this run has already left
        continue;
      }
      const double until = e.time().game + kSceneWaitSeconds;
      while (visit_ < want && e.time().game < until) frame();
      if (visit_ < want)
        return c.file + ":" + std::to_string(c.line) + ": still in \"" + e.sceneName() +
               "\" after " + std::to_string(static_cast<int>(kSceneWaitSeconds)) +
               " s, where the clean run had gone on to the next scene";
    }
    began_.push_back(visit_);
    std::string problem;
    const bool grab = c.op == ScriptOp::Drag || c.op == ScriptOp::Press;
    if (hurrying() && (grab || c.op == ScriptOp::Tap)) {
      // A hurried child is early everywhere after: what the script presses next may not be
      // there yet, and the child waits for it to come.
      // A tap or press is played at the object's centre, as written; a drag grabs what shows.
      const std::string& name = c.op == ScriptOp::Drag ? c.name : c.target.name;
      const bool atCentre = c.op != ScriptOp::Drag || hurry_ != Hurry::EarlyDrags;
      const double until = e.time().game + kSceneWaitSeconds;
      while (!name.empty() && !pressable(name, atCentre) && e.time().game < until) frame();
    }
    if (c.op == ScriptOp::Wait) {
      const ScriptCommand* next = nullptr;
      for (std::size_t j = i + 1; j < commands.size() && !next; ++j)
        if (commands[j].op != ScriptOp::Wait) next = &commands[j];
      const bool beforeGrab = next && (next->op == ScriptOp::Drag ||
                                       (next->op == ScriptOp::Press && !next->target.name.empty()));
      wait(c.seconds, beforeGrab ? next : nullptr);
    } else if (c.op == ScriptOp::Tap && hurry_ == Hurry::DoubleTaps && hurrying()) {
      problem = tapTwice(c);
    } else if (c.op == ScriptOp::Drag && hurry_ == Hurry::EarlyDrags && hurrying()) {
      problem = dragUntilTaken(c);
    } else {
      problem = run(c);
    }
    if (!problem.empty()) return problem;
  }
  return {};
}

}  // namespace bake
