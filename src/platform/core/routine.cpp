/*
 * Records in the root promise which coroutine frame is to run next, at a nested await, at a nested
 * routine's end and at a wait, so the resume loop has one place to look.
 */
#include "platform/core/routine.hpp"

#include "platform/core/engine.hpp"

namespace bake {

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // A failed child ends the whole routine: the parent does not go on.
  if (p.continuation && !p.root->error) {
    p.root->leaf = p.continuation;
    p.root->transfer = true;
    p.continuation.promise().wait = Wait::None;
  }
}

void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  auto& pp = parent.promise();
  auto& cp = child.promise();
  // The child takes over the outermost routine's root, so leaf and error stay in one promise
  // however deep the nesting goes.
  cp.engine = pp.engine;
  cp.root = pp.root;
  cp.continuation = parent;
  pp.wait = Wait::Child;
  pp.root->leaf = child;
  pp.root->transfer = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = kind;
  p.root->leaf = h;
  const GameTime& t = p.engine->time();
  p.frame = t.frame;
  // The deadline is absolute: 0.5 seconds asked for at 10.0 gives 10.5.
  if (kind == Routine::Wait::RealUntil) p.until = t.real + seconds;
  if (kind == Routine::Wait::GameUntil) p.until = t.game + seconds;
}

}  // namespace bake
