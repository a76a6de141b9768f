// The engine: the scene, the clock, input, the log, services and systems, and the frame loop that
// ties them together. Front ends create one Engine, install their services, and call step() once
// per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/events.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"

namespace bake {

struct GameTime {
  double game = 0.0;       // seconds of game time (scaled)
  double real = 0.0;       // seconds of real time since start
  float delta = 0.0f;      // this frame's game time step
  float realDelta = 0.0f;  // this frame's real time step
  float timeScale = 1.0f;
  std::uint64_t frame = 0;  // frames run so far; the current frame's number during step()
};

// A part of the engine that runs at fixed points of every frame (tweens, pointer delivery,
// trigger contacts). Systems are told about objects and components that go away.
class System {
 public:
  virtual ~System() = default;
  virtual void inputPhase(Engine&) {}    // after input is latched, before component updates
  virtual void latePhase(Engine&) {}     // after updates, timed calls and routines
  virtual void physicsPhase(Engine&) {}  // after the late phase
  virtual void installed(Engine&) {}     // once, when added to the engine
  virtual void objectDestroyed(GameObject&) {}
  // Every component attached to an object (before it wakes), and every one taken away (marked
  // removed, or on an object destroyed), so a system can keep the ones it cares about at hand.
  virtual void componentAdded(Component&) {}
  virtual void componentRemoved(Component&) {}
  virtual void sceneUnloading(Engine&) {}
};

// Where scenes come from. prepare() parses and checks a scene completely, so a bad file never
// destroys the scene that is running; instantiate() then cannot fail.
class SceneSource {
 public:
  class Plan {
   public:
    virtual ~Plan() = default;
    virtual void instantiate(Engine& engine) = 0;
  };
  virtual ~SceneSource() = default;
  virtual std::unique_ptr<Plan> prepare(const std::string& name, std::string& error) = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return *scene_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  EventHub& events() { return events_; }
  // The game's random numbers (customers' orders): a seed gives the same game.
  Random& random() { return random_; }
  // Numbers for effects that only decorate (a blinking arrow): drawn from a generator of their
  // own, so adding or removing an effect never changes what the game deals for a seed.
  Random& effectsRandom() { return effectsRandom_; }
  // Seeds both generators from one seed.
  void seedRandom(std::uint64_t seed);
  const GameTime& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s; }

  // Screen size in pixels, set by the front end.
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 s) { screen_ = s; }

  // Services (settings store, ads, store link, app, audio device, catalogues) by type.
  template <class T>
  T& addService(std::shared_ptr<T> s) {
    T& ref = *s;
    services_[typeid(T)] = std::move(s);
    return ref;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& service() const {
    if (auto* s = findService<T>()) return *s;
    throw MissingObject(std::string("engine service missing: ") + typeid(T).name());
  }

  // Systems run in the order they were added.
  template <class T>
  T& addSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systemIndex_[typeid(T)] = s.get();
    systems_.push_back(std::move(s));
    ref.installed(*this);
    return ref;
  }
  template <class T>
  T* findSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  T& system() const {
    if (auto* s = findSystem<T>()) return *s;
    throw MissingObject(std::string("engine system missing: ") + typeid(T).name());
  }
  const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

  // Scenes. loadScene asks for a load at the end of the current frame; a scene that fails to
  // prepare is logged and the current scene stays. loadSceneNow loads at once (start-up, tests).
  void setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
  SceneSource* sceneSource() const { return source_.get(); }
  void loadScene(const std::string& name) { pendingScene_ = name; }
  bool loadSceneNow(const std::string& name);
  // A scene takes no press for this long (real seconds) after it loads, and never the press
  // that was held while it loaded: taps aimed at the scene before never act in the new one.
  static constexpr double kSceneSettleSeconds = 0.25;
  const std::string& sceneName() const { return sceneName_; }
  const std::optional<std::string>& pendingScene() const { return pendingScene_; }

  // Messages by name. Every component of the object that has the step runs it, and observers hear
  // of each run (onStep); when none has it the miss is logged. Returns whether any component
  // answered.
  bool send(GameObject& target, std::string_view name, std::optional<int> arg = {});
  bool send(Component& target, std::string_view name, std::optional<int> arg = {});

  // Runs f and turns a MissingObject (or any other exception) into a log line, so one failing
  // step never stops the frame.
  template <class F>
  void guard(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      logFailure(e);
    }
  }
  // Writes the error of a failed step to the log; a MissingObject is announced to the observers
  // first (onMissingObject).
  void logFailure(const std::exception& e);

  // Runs one frame: dt is the game time step before scaling, realDt the real time step.
  void step(float dt, float realDt);

  // Timed calls and routines (reached through Component).
  void invoke(Component& c, const std::string& name, double seconds);
  void cancelInvoke(Component& c, const std::string& name);
  bool isInvoking(const Component& c, const std::string& name) const;
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  void stopRoutinesOf(const GameObject& object);

  // Lifecycle plumbing used by GameObject and Scene.
  void wake(Component& c);

  // Components wake in batches: a scene as it loads, an object and its children as they become
  // active, one component as it is added. A call queued with afterWake runs when the outermost
  // batch ends, once every component of it is awake, and only while its component is still on an
  // active object that is not going away. So a component can act on load after its neighbours
  // have had their say, whatever their order: a sound that plays on load stays silent on an
  // object that another component destroys in the same wake.
  class WakeBatch {
   public:
    explicit WakeBatch(Engine& engine);
    ~WakeBatch();
    WakeBatch(const WakeBatch&) = delete;
    WakeBatch& operator=(const WakeBatch&) = delete;

   private:
    Engine& engine_;
  };
  void afterWake(Component& c, std::function<void()> f);
  void notifyObjectDestroyed(GameObject& o);
  void notifyComponentAdded(Component& c);
  void notifyComponentRemoved(Component& c);

 private:
  // Tells the observers that a step of `target` ran (send's one place for it).
  void noteStep(const GameObject& target, std::string_view name, std::optional<int> arg);
  void startAndUpdate();
  void runTimedCalls();
  void runRoutines();
  void endOfFrame();
  void resumeRoutine(std::size_t index);
  void runAfterWake();

  struct TimedCall {
    Component* target;
    std::string name;
    double due;
    std::uint64_t order;
  };
  struct RoutineSlot {
    Component* owner;
    Routine routine;
  };

  std::unique_ptr<Scene> scene_;
  Input input_;
  Log log_;
  EventHub events_;
  Random random_;
  Random effectsRandom_{0x5eed0ff5e7ULL};
  GameTime time_;
  Vec2 screen_{1280.0f, 720.0f};
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;
  std::unique_ptr<SceneSource> source_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  std::vector<TimedCall> timed_;
  std::uint64_t timedOrder_ = 0;
  std::vector<RoutineSlot> routines_;
  std::vector<Component*> frameComponents_;
  std::vector<Component*> updating_;  // those of frameComponents_ with an update of their own
  std::uint64_t frameListAt_ = 0;     // the scene's changes() the list was made at
  // Some component of the list was not started when the last start pass ended. While the list
  // stands, nothing on it can become ready to start without changing the scene, so the pass is
  // needed again only then.
  bool startsPending_ = true;
  struct AfterWakeCall {
    Component* target;
    std::function<void()> call;
  };
  int wakeDepth_ = 0;
  std::vector<AfterWakeCall> afterWake_;
};

}  // namespace bake
