/*
 * Plays queued script commands as pointer and back-key input, a frame at a time. beforeFrame takes
 * the front command, begin() turns its targets into screen points and sets up its state, and
 * tick() queues what each frame needs until the command is over. Targets are aimed once, as the
 * command begins, so a glide heads for where the object stood then, even if it moves. Screenshots
 * and probes are done within begin() and take no frame. A failure drops the running command and
 * the whole queue.
 */
#include "frontend/headless/script_player.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "frontend/headless/trace_writer.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"

namespace bake {

namespace {

// Waits end on the frame whose clock reaches the time; the clock adds up float steps.
constexpr double kTimeSlack = 1e-6;

std::string numberText(double v) {
  std::ostringstream s;
  // Four significant digits, not decimals: 12.3456 reads as 12.35 in a message.
  s.precision(4);
  s << v;
  return s.str();
}

std::string pointText(double x, double y) {
  return "(" + numberText(x) + ", " + numberText(y) + ")";
}

}  // namespace

void ScriptPlayer::add(const Script& script) {
  for (const auto& c : script.commands) queue_.push_back(c);
}

void ScriptPlayer::add(ScriptCommand command) {
  queue_.push_back(std::move(command));
}

std::optional<Vec2> ScriptPlayer::aim(Engine& engine, const ScriptTarget& target,
                                      std::string& problem) {
  Camera* camera = Camera::main(engine);
  if (!camera) {
    problem = "no camera in the scene to aim with";
    return std::nullopt;
  }
  Vec3 world{target.world.x, target.world.y, 0.0f};
  if (!target.name.empty()) {
    GameObject* o = engine.scene().find(target.name);
    // An object on its way out may still be found by name, but it is no longer something to press.
    if (!o || o->goingAway()) {
      problem = "no active object named \"" + target.name + "\"";
      return std::nullopt;
    }
    // The collider's centre can lie away from the object's own position, and the collider is the
    // part that takes the press.
    if (const auto* collider = o->get<BoxCollider>()) {
      world = collider->worldCenter();
    } else {
      world = o->position();
    }
  }
  const Vec3 s = camera->worldToScreen(world);
  const Vec2 screen = engine.screenSize();
  // A finger can press anywhere on the glass, edges included, and nowhere else.
  const bool on = std::isfinite(s.x) && std::isfinite(s.y) && s.x >= 0.0f && s.y >= 0.0f &&
                  s.x <= screen.x && s.y <= screen.y;
  if (!on) {
    problem = (target.name.empty() ? "the point " + pointText(world.x, world.y)
                                   : "\"" + target.name + "\" at " + pointText(world.x, world.y)) +
              " is off the screen";
    return std::nullopt;
  }
  return Vec2{s.x, s.y};
}

void ScriptPlayer::fail(const ScriptCommand& c, const std::string& problem) {
  error_ = c.file + ":" + std::to_string(c.line) + ": " + problem;
  // The commands after the failed one go too, so after clearError() only newly added ones are
  // played.
  queue_.clear();
  active_.reset();
}

bool ScriptPlayer::beforeFrame(Engine& engine) {
  if (failed()) return false;
  // A tick that returns false has queued nothing, so the loop lets the next command use the same
  // frame. After a tap's press and release frames, the third call ends the tap and already plays
  // the first step of what follows.
  for (;;) {
    if (!active_) {
      if (queue_.empty()) return false;
      ScriptCommand c = std::move(queue_.front());
      queue_.pop_front();
      if (!begin(engine, std::move(c))) return false;
      // Either active_ is now set and gets its first tick, or the command finished inside begin()
      // and the next one is taken.
      continue;
    }
    if (tick(engine, *active_)) return true;
    active_.reset();
  }
}

bool ScriptPlayer::begin(Engine& engine, ScriptCommand command) {
  // The engine's pointer is asked only the first time; from then on the player goes by where it
  // last put the pointer itself.
  if (!pointer_) pointer_ = engine.input().pointerPosition();
  Active a;
  std::string problem;
  // Reports a failed aim against `command`, so it must be used before the command is moved into
  // `a` below.
  auto aimAt = [&](const ScriptTarget& t, Vec2& out) {
    const auto p = aim(engine, t, problem);
    if (!p) {
      fail(command, problem);
      return false;
    }
    out = *p;
    return true;
  };
  // Commands built in code skip the parser's checks; keep their glide to a sane number of frames.
  const double seconds =
      std::isfinite(command.seconds) ? std::clamp(command.seconds, 0.0, kMaxScriptSeconds) : 0.0;
  // At 1/60 s a frame, 0.6 s gives 36 steps. The slack keeps a quotient a hair above a whole
  // number from adding a frame, and a glide of 0 s still takes one step.
  const int glide = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds_ - kTimeSlack)));
  switch (command.op) {
    case ScriptOp::Wait:
      // Both clocks are noted because tick() chooses between them in each frame.
      a.startedAt = engine.time().game;
      a.startedAtReal = engine.time().real;
      break;
    case ScriptOp::Tap:
    case ScriptOp::Press:
      if (!aimAt(command.target, a.to)) return false;
      a.from = a.to;
      break;
    case ScriptOp::Move:
      if (!aimAt(command.target, a.to)) return false;
      a.from = *pointer_;
      a.glide = glide;
      break;
    case ScriptOp::Release:
      a.from = a.to = *pointer_;
      break;
    case ScriptOp::Drag:
      // Both ends are aimed before any input is queued, so a missing target fails the drag before
      // the object is pressed.
      if (!aimAt(ScriptTarget{command.name, {}}, a.from)) return false;
      if (!aimAt(command.target, a.to)) return false;
      a.glide = glide;
      break;
    case ScriptOp::Back:
    case ScriptOp::BackDown:
    case ScriptOp::BackUp:
      break;
    case ScriptOp::Screenshot: {
      if (!screenshot_) {
        fail(command, "screenshots are off (use --screenshot-dir)");
        return false;
      }
      std::string error;
      if (!screenshot_(command.name, error)) {
        fail(command, "screenshot " + command.name + ": " +
                          (error.empty() ? std::string("could not be written") : error));
        return false;
      }
      // Returning with active_ unset is what makes the command cost no frame.
      return true;
    }
    case ScriptOp::Probe:
      if (trace_) trace_->probe(command.name);
      return true;
  }
  a.command = std::move(command);
  active_ = std::move(a);
  return true;
}

Vec2 ScriptPlayer::glidePoint(const Active& a, int step) const {
  // The last step returns the target itself, so no rounding can leave the glide short of it. With
  // 36 steps, step 18 is halfway.
  if (step >= a.glide) return a.to;
  const float f = static_cast<float>(step) / static_cast<float>(a.glide);
  return a.from + (a.to - a.from) * f;
}

bool ScriptPlayer::tick(Engine& engine, Active& a) {
  Input& in = engine.input();
  // `s` is 0 in the command's first frame; the step is counted even when nothing is queued.
  const int s = a.step++;
  switch (a.command.op) {
    case ScriptOp::Wait: {
      // A stopped game clock would never end the wait; then real time counts.
      const bool clockRuns = engine.time().timeScale > 0.0f;
      const double elapsed =
          clockRuns ? engine.time().game - a.startedAt : engine.time().real - a.startedAtReal;
      // Frames of 1/60 s may add up to 0.9999999 after a wait of 1; the slack ends the wait there
      // and not a frame later. A wait of 0 is over at once and takes no frame.
      return elapsed + kTimeSlack < a.command.seconds;
    }
    case ScriptOp::Tap:
      // Press and release go into separate frames, so the game sees the pointer down for one whole
      // step.
      if (s == 0) in.queuePointerPress(a.to);
      if (s == 1) in.queuePointerRelease(a.to);
      pointer_ = a.to;
      return s < 2;
    case ScriptOp::Press:
      if (s == 0) in.queuePointerPress(a.to);
      pointer_ = a.to;
      return s < 1;
    case ScriptOp::Release:
      if (s == 0) in.queuePointerRelease(a.to);
      return s < 1;
    case ScriptOp::Move:
      if (s >= a.glide) return false;
      // s + 1, because a move already leaves its start in the first frame; a drag spends frame 0
      // on the press and so uses `s` as it is.
      pointer_ = glidePoint(a, s + 1);
      in.queuePointerMove(*pointer_);
      return true;
    case ScriptOp::Drag:
      // Press, the glide, one frame held at the end, the release.
      if (s == 0) {
        pointer_ = a.from;
        in.queuePointerPress(a.from);
      } else if (s <= a.glide) {
        pointer_ = glidePoint(a, s);
        in.queuePointerMove(*pointer_);
      } else if (s == a.glide + 1) {
        // With a glide of 36, frame 0 presses, 1 to 36 move, 37 holds here and 38 releases: 39
        // frames in all.
        in.queuePointerMove(a.to);
      } else if (s == a.glide + 2) {
        in.queuePointerRelease(a.to);
      } else {
        return false;
      }
      return true;
    case ScriptOp::Back:
      if (s == 0) in.queueBackPress();
      if (s == 1) in.queueBackRelease();
      return s < 2;
    case ScriptOp::BackDown:
      if (s == 0) in.queueBackPress();
      return s < 1;
    case ScriptOp::BackUp:
      if (s == 0) in.queueBackRelease();
      return s < 1;
    case ScriptOp::Screenshot:
    case ScriptOp::Probe:
      // begin() finishes these two without making them active, so they do not get this far.
      return false;
  }
  return false;
}

}  // namespace bake
