// A list of listeners without arguments, raised in the order they were added. The same listener
// may be added more than once; each remove takes away one of its entries (the latest).
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace bake {

using Listener = std::shared_ptr<const std::function<void()>>;

inline Listener makeListener(std::function<void()> f) {
  return std::make_shared<const std::function<void()>>(std::move(f));
}

class ActionEvent {
 public:
  void add(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  // Returns whether the listener was there.
  bool remove(const Listener& listener) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (*it != listener) continue;
      listeners_.erase(std::next(it).base());
      return true;
    }
    return false;
  }
  // Listeners added or removed by a listener take effect from the next raise.
  void raise() const {
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) (*l)();
  }
  std::size_t size() const { return listeners_.size(); }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace bake
