#include "platform/core/engine.hpp"

#include <algorithm>

namespace bake {

namespace {
// Clocks add up frame steps; a wait that should end exactly on a frame must not miss it by a
// rounding error.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
  routines_.clear();
  timed_.clear();
  scene_.reset();
  systems_.clear();
  services_.clear();
}

bool Engine::loadSceneNow(const std::string& name) {
  pendingScene_.reset();
  if (!source_) {
    log_.error("cannot load scene \"" + name + "\": no scene source");
    return false;
  }
  std::string error;
  std::unique_ptr<SceneSource::Plan> plan = source_->prepare(name, error);
  if (!plan) {
    log_.error(error.empty() ? "cannot load scene \"" + name + "\"" : error);
    return false;
  }
  for (auto& s : systems_) s->sceneUnloading(*this);
  scene_->destroyNonPersistent();
  input_.refusePresses(time_.real + kSceneSettleSeconds - kTimeEpsilon);
  sceneName_ = name;
  events_.each([&](EngineObserver& o) { o.onScene(name); });
  plan->instantiate(*this);
  return true;
}

void Engine::logFailure(const std::exception& e) {
  if (dynamic_cast<const MissingObject*>(&e))
    events_.each([&](EngineObserver& o) { o.onMissingObject(e.what()); });
  log_.error(e.what());
}

bool Engine::send(GameObject& target, std::string_view name, std::optional<int> arg) {
  std::vector<Component*> comps;
  for (auto& c : target.components()) comps.push_back(c.get());
  bool answered = false;
  for (Component* c : comps) {
    if (c->removed()) continue;
    bool ran = false;
    try {
      ran = c->receive(name, arg);
    } catch (const std::exception& e) {
      ran = true;
      logFailure(e);
    }
    if (ran) noteStep(target, name, arg);
    answered = answered || ran;
  }
  if (!answered)
    log_.error("no component of \"" + target.name() + "\" answers the message \"" +
               std::string(name) + "\"");
  return answered;
}

bool Engine::send(Component& target, std::string_view name, std::optional<int> arg) {
  bool answered = false;
  try {
    answered = !target.removed() && target.receive(name, arg);
  } catch (const std::exception& e) {
    answered = true;
    logFailure(e);
  }
  if (answered) noteStep(target.gameObject(), name, arg);
  if (!answered && !target.removed())
    log_.error(std::string(target.typeName()) + " on \"" + target.gameObject().name() +
               "\" has no step \"" + std::string(name) + "\"");
  return answered;
}

void Engine::noteStep(const GameObject& target, std::string_view name, std::optional<int> arg) {
  events_.each([&](EngineObserver& o) { o.onStep(target.name(), name, arg); });
}

void Engine::wake(Component& c) {
  // A component of an object destroyed while its scene wakes (a second music keeper) does not
  // wake: it is gone at the end of the frame.
  if (c.awoken_ || c.removed_ || !c.object_->live()) return;
  WakeBatch batch(*this);
  c.awoken_ = true;
  c.object_->scene().noteChange();
  guard([&] { c.awake(); });
  if (c.enabled_ && !c.removed_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    guard([&] { c.onEnable(); });
  }
}

Engine::WakeBatch::WakeBatch(Engine& engine) : engine_(engine) {
  ++engine_.wakeDepth_;
}

Engine::WakeBatch::~WakeBatch() {
  if (--engine_.wakeDepth_ == 0) engine_.runAfterWake();
}

void Engine::afterWake(Component& c, std::function<void()> f) {
  afterWake_.push_back({&c, std::move(f)});
  if (wakeDepth_ == 0) runAfterWake();
}

void Engine::runAfterWake() {
  // A call may wake more components (and queue more calls): those run in this same pass. A target
  // freed meanwhile has been cleared from the list.
  ++wakeDepth_;
  for (std::size_t i = 0; i < afterWake_.size(); ++i) {
    Component* c = afterWake_[i].target;
    if (!c || c->removed_ || !c->object_->live()) continue;
    std::function<void()> call = std::move(afterWake_[i].call);
    guard(call);
  }
  afterWake_.clear();
  --wakeDepth_;
}

void Engine::notifyObjectDestroyed(GameObject& o) {
  for (auto& s : systems_) s->objectDestroyed(o);
}

void Engine::notifyComponentAdded(Component& c) {
  for (auto& s : systems_) s->componentAdded(c);
}

void Engine::notifyComponentRemoved(Component& c) {
  for (auto& s : systems_) s->componentRemoved(c);
  std::erase_if(timed_, [&](const TimedCall& t) { return t.target == &c; });
  // Only marked: the list may be running right now.
  for (auto& a : afterWake_)
    if (a.target == &c) a.target = nullptr;
  stopRoutines(c);
}

// ---- the frame ----

void Engine::seedRandom(std::uint64_t seed) {
  random_.reseed(seed);
  // A different stream for the effects, still fixed by the same seed.
  effectsRandom_.reseed(seed ^ 0x9e3779b97f4a7c15ULL);
}

void Engine::step(float dt, float realDt) {
  time_.frame += 1;
  time_.delta = dt * time_.timeScale;
  time_.realDelta = realDt;
  time_.game += time_.delta;
  time_.real += realDt;
  input_.latch(time_.real);
  for (auto& s : systems_) guard([&] { s->inputPhase(*this); });
  startAndUpdate();
  runTimedCalls();
  runRoutines();
  for (auto& s : systems_) guard([&] { s->latePhase(*this); });
  for (auto& s : systems_) guard([&] { s->physicsPhase(*this); });
  endOfFrame();
}

void Engine::startAndUpdate() {
  // The components to run, in scene order, as the frame begins: made again only when the scene
  // has changed since the last frame's list.
  if (frameListAt_ != scene_->changes()) {
    frameComponents_.clear();
    updating_.clear();
    scene_->forEachActive([&](GameObject& o) {
      for (auto& c : o.components())
        if (c->eachFrame_ && c->enabled_ && !c->removed_ && c->awoken_) {
          frameComponents_.push_back(c.get());
          if (c->ownUpdate_) updating_.push_back(c.get());
        }
    });
    frameListAt_ = scene_->changes();
    startsPending_ = true;
  }
  // Components removed or destroyed during this loop stay allocated until the end of the frame,
  // so the pointers in the list remain valid.
  if (startsPending_) {
    for (Component* c : frameComponents_) {
      if (!c->started_ && c->isActiveAndEnabled()) {
        c->started_ = true;
        guard([&] { c->start(); });
      }
    }
    startsPending_ = std::any_of(frameComponents_.begin(), frameComponents_.end(),
                                 [](const Component* c) { return !c->started_; });
  }
  // Only the components whose class has an update of its own: the others' would do nothing.
  // Every component of the list was active and enabled when it was made; while the scene has not
  // changed since, that still holds, and the walk up each object's parents can be skipped.
  const std::size_t count = updating_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The components and their objects lie all over the heap: ask for them a few turns ahead,
    // so that a scene larger than the cache does not wait for each one in turn.
    if (i + 8 < count) prefetch(updating_[i + 8]);
    if (i + 4 < count) prefetch(updating_[i + 4]->object_);
    Component* c = updating_[i];
    if (c->started_ && (scene_->changes() == frameListAt_ || c->isActiveAndEnabled()))
      guard([&] { c->update(); });
  }
}

void Engine::invoke(Component& c, const std::string& name, double seconds) {
  timed_.push_back({&c, name, time_.game + std::max(0.0, seconds), timedOrder_++});
}

void Engine::cancelInvoke(Component& c, const std::string& name) {
  std::erase_if(timed_, [&](const TimedCall& t) { return t.target == &c && t.name == name; });
}

bool Engine::isInvoking(const Component& c, const std::string& name) const {
  return std::any_of(timed_.begin(), timed_.end(),
                     [&](const TimedCall& t) { return t.target == &c && t.name == name; });
}

void Engine::runTimedCalls() {
  // Only calls scheduled before this point run now; one scheduled by a call runs next frame at
  // the earliest.
  const std::uint64_t limit = timedOrder_;
  for (;;) {
    auto best = timed_.end();
    for (auto it = timed_.begin(); it != timed_.end(); ++it) {
      if (it->order >= limit || it->due > time_.game + kTimeEpsilon) continue;
      if (best == timed_.end() || it->due < best->due ||
          (it->due == best->due && it->order < best->order))
        best = it;
    }
    if (best == timed_.end()) return;
    TimedCall call = *best;
    timed_.erase(best);
    if (!call.target->removed() && call.target->gameObject().activeInHierarchy())
      send(*call.target, call.name);
  }
}

void Engine::startRoutine(Component& owner, Routine routine) {
  if (!routine.valid() || owner.removed()) return;
  auto& p = routine.handle().promise();
  p.engine = this;
  p.root = &p;
  p.leaf = routine.handle();
  routines_.push_back({&owner, std::move(routine)});
  resumeRoutine(routines_.size() - 1);
}

void Engine::resumeRoutine(std::size_t index) {
  Routine::Handle root = routines_[index].routine.handle();
  // A nested routine starting or ending passes control on within this resume: the awaiter sets
  // the next frame as the leaf and asks for a transfer.
  auto& promise = root.promise();
  do {
    promise.transfer = false;
    promise.leaf.resume();
  } while (promise.transfer);
  // The vector may have grown during the resume; find the slot by index again.
  auto& slot = routines_[index];
  if (root.promise().error) {
    try {
      std::rethrow_exception(root.promise().error);
    } catch (const std::exception& e) {
      logFailure(e);
    } catch (...) {
      log_.error("a routine failed");
    }
    slot.owner = nullptr;
  } else if (root.done()) {
    slot.owner = nullptr;
  }
}

void Engine::stopRoutines(const Component& owner) {
  // Only marked here: the routine may be the one running right now. Dead slots are cleared
  // between resumes.
  for (auto& s : routines_)
    if (s.owner == &owner) s.owner = nullptr;
}

void Engine::stopRoutinesOf(const GameObject& object) {
  for (auto& c : object.components()) stopRoutines(*c);
  for (auto* ch : object.children()) stopRoutinesOf(*ch);
}

void Engine::runRoutines() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineSlot& s = routines_[i];
    if (!s.owner || s.owner->removed() || !s.owner->gameObject().activeInHierarchy()) continue;
    auto& leaf = s.routine.handle().promise().leaf.promise();
    bool ready = false;
    switch (leaf.wait) {
      case Routine::Wait::NextFrame:
        ready = time_.frame > leaf.frame;
        break;
      case Routine::Wait::RealUntil:
        ready = time_.frame > leaf.frame && time_.real + kTimeEpsilon >= leaf.until;
        break;
      case Routine::Wait::GameUntil:
        ready = time_.frame > leaf.frame && time_.game + kTimeEpsilon >= leaf.until;
        break;
      case Routine::Wait::None:
        ready = true;
        break;
      case Routine::Wait::Child:
        ready = false;
        break;
    }
    if (ready) resumeRoutine(i);
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.owner == nullptr; });
}

void Engine::endOfFrame() {
  if (scene_->hasPendingDestroys()) scene_->flushDestroyed();
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.owner == nullptr; });
  if (pendingScene_) {
    const std::string name = *pendingScene_;
    loadSceneNow(name);
  }
}

}  // namespace bake
