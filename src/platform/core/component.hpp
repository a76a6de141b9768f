// Components are the behaviours bound to game objects. The engine calls their lifecycle hooks,
// delivers pointer and trigger events, and reaches their step methods by name.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/routine.hpp"

namespace bake {

class GameObject;
class Scene;
class Engine;
class Fields;
class BoxCollider;

// A hint that `p` will be read soon (nothing happens where the compiler has no such hint).
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The name under which the type is registered for scene files (and shown in probes).
  virtual std::string_view typeName() const = 0;

  // Scene-file settings; the default has none. The loader calls it while it checks the file,
  // before the component is attached to an object: it must not touch gameObject() or engine().
  virtual void configure(Fields& /*fields*/) {}

  // Lifecycle.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Pointer events (the primary pointer on this object's collider; see PointerSystem).
  virtual void pointerDown() {}
  virtual void pointerDrag() {}
  virtual void pointerUp() {}

  // Trigger contacts between this object's collider and another one.
  virtual void triggerEnter(BoxCollider& /*other*/) {}
  virtual void triggerStay(BoxCollider& /*other*/) {}
  virtual void triggerExit(BoxCollider& /*other*/) {}

  // Step methods by name. Returns true when this component has a step of that name (and ran it).
  // A message with an argument runs the int overload, or the plain one when there is none; a
  // message without one runs the plain overload, or the int one with 0.
  virtual bool receive(std::string_view /*name*/, std::optional<int> /*arg*/) { return false; }

  GameObject& gameObject() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not marked for removal.
  bool isActiveAndEnabled() const;
  bool removed() const { return removed_; }
  bool started() const { return started_; }

  // Marks this component for removal at the end of the frame; it gets no further events.
  void removeSelf();

  // Whether the frame loop calls start and update on this component. A kind whose start and
  // update do nothing (a picture, a collider: most of a scene) says false for its own type only,
  // so a subclass that adds an update is run again. Asked once, when the component is attached.
  virtual bool runsEachFrame() const { return true; }

  // Makes a component of type T that knows whether T has an update of its own (T, or a class
  // between it and Component, overrides update), so that the frame loop calls no empty update,
  // and whether it has trigger handlers of its own, so that contacts skip objects none of whose
  // components hear them.
  // GameObject::add and the component registry make them so; a component made any other way is
  // called every frame as if it had one.
  template <class T, class... Args>
  static std::unique_ptr<T> make(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*c).ownUpdate_ = hasOwnUpdate<T>();
    static_cast<Component&>(*c).hearsContacts_ = hasOwnTriggers<T>();
    return c;
  }

  // Runs a routine owned by this component (see routine.hpp).
  void startRoutine(Routine routine);
  void stopRoutines();
  // Runs the step `name` of this component after `seconds` of game time.
  void invoke(const std::string& name, double seconds);
  void cancelInvoke(const std::string& name);
  bool isInvoking(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool eachFrame_ = true;       // runsEachFrame(), as it said when attached
  bool ownUpdate_ = true;       // its class overrides update (see make)
  bool hearsContacts_ = true;   // its class overrides a trigger handler (see make)

  template <class T>
  static constexpr bool hasOwnUpdate() {
    if constexpr (requires { &T::update; })
      return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else
      return true;  // an update T hides: its own
  }
  template <class T>
  static constexpr bool hasOwnTriggers() {
    using Handler = void (Component::*)(BoxCollider&);
    if constexpr (requires {
                    &T::triggerEnter;
                    &T::triggerStay;
                    &T::triggerExit;
                  })
      return !std::is_same_v<decltype(&T::triggerEnter), Handler> ||
             !std::is_same_v<decltype(&T::triggerStay), Handler> ||
             !std::is_same_v<decltype(&T::triggerExit), Handler>;
    else
      return true;  // a handler T hides: its own
  }
};

// Step tables: a behaviour lists its public steps once and dispatches through them.
//
//   bool receive(std::string_view n, std::optional<int> a) override {
//     return dispatchSteps(*this, n, a, {step("btnplay", &mainmenu::btnplay),
//                                         step("step1", &levelselection::step1)});
//   }
template <class T>
struct StepEntry {
  std::string_view name;
  void (T::*plain)() = nullptr;
  void (T::*withInt)(int) = nullptr;
};

template <class T>
StepEntry<T> step(std::string_view name, void (T::*f)()) {
  return {name, f, nullptr};
}
template <class T>
StepEntry<T> step(std::string_view name, void (T::*f)(int)) {
  return {name, nullptr, f};
}

template <class T>
bool dispatchSteps(T& self, std::string_view name, std::optional<int> arg,
                   std::initializer_list<StepEntry<T>> table) {
  const StepEntry<T>* plain = nullptr;
  const StepEntry<T>* withInt = nullptr;
  for (const auto& e : table) {
    if (e.name != name) continue;
    if (e.plain) plain = &e;
    if (e.withInt) withInt = &e;
  }
  if (arg && withInt) {
    (self.*(withInt->withInt))(*arg);
  } else if (plain) {
    (self.*(plain->plain))();
  } else if (withInt) {
    (self.*(withInt->withInt))(arg.value_or(0));
  } else {
    return false;
  }
  return true;
}

}  // namespace bake
