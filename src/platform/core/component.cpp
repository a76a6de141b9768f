/*
 * Keeps a component's enabled and removed flags in step with its enable and disable hooks, and
 * forwards routine and timer calls to the engine with the component as their owner.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"

namespace bake {

Scene& Component::scene() const {
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && object_ && object_->live();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) object_->scene().noteChange();
  // Before the component has woken, or while its object is inactive, only the flag changes and no
  // hook runs.
  if (removed_ || !awoken_ || !object_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    // Updated before the hook, so a setEnabled(false) made inside onEnable still gets its matching
    // onDisable.
    enabledCalled_ = true;
    engine().guard([&] { onEnable(); });
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    engine().guard([&] { onDisable(); });
  }
}

void Component::removeSelf() {
  if (removed_) return;
  removed_ = true;
  // Removal only marks the component and flags the scene; nothing is destroyed during this call.
  object_->scene().pendingDestroys_ = true;
  object_->scene().noteChange();
}

void Component::startRoutine(Routine routine) {
  engine().startRoutine(*this, std::move(routine));
}
void Component::stopRoutines() {
  engine().stopRoutines(*this);
}
void Component::invoke(const std::string& name, double seconds) {
  engine().invoke(*this, name, seconds);
}
void Component::cancelInvoke(const std::string& name) {
  engine().cancelInvoke(*this, name);
}
bool Component::isInvoking(const std::string& name) const {
  return engine().isInvoking(*this, name);
}

}  // namespace bake
