// Per-frame sequences written as C++20 coroutines, owned by a component:
//
//   Routine Blink::loop() {
//     for (;;) {
//       co_await gameSeconds(0.2f);
//       ...
//     }
//   }
//   startRoutine(loop());
//
// A routine runs at once up to its first wait when started, then the engine resumes it once per
// frame when its wait is over. `co_await otherRoutine()` runs a nested routine to its end first.
// Control passes between a routine and its nested ones through the engine's resume loop (the
// awaiters say where to go next and suspend; the loop resumes that frame), not by symmetric
// transfer, which needs tail calls that some targets lack (WebAssembly in older browsers).
// Routines stop when their component is removed or destroyed or when its object is deactivated.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace bake {

class Engine;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, NextFrame, RealUntil, GameUntil, Child };

  struct promise_type {
    Engine* engine = nullptr;
    promise_type* root = this;
    Handle leaf;            // on the root: the innermost running frame
    Handle continuation;    // the frame that awaits this one
    bool transfer = false;  // on the root: control passes to `leaf` now, in the same resume
    Wait wait = Wait::None;
    double until = 0.0;            // time that ends a RealUntil or GameUntil wait
    unsigned long long frame = 0;  // frame in which a NextFrame wait began
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { root->error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  // Awaiting a routine runs it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const {}
  };
  ChildAwaiter operator co_await() & noexcept { return {handle_}; }
  ChildAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  Handle handle_;
};

// The waits a routine can await. Times are seconds.
struct WaitAwaiter {
  Routine::Wait kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() {
  return {Routine::Wait::NextFrame, 0.0};
}
inline WaitAwaiter realSeconds(double s) {
  return {Routine::Wait::RealUntil, s};
}
inline WaitAwaiter gameSeconds(double s) {
  return {Routine::Wait::GameUntil, s};
}

}  // namespace bake
