// A table from pairs of objects to small numbers, emptied and refilled every frame without
// allocating: open addressing with linear probing in one array that keeps its size from frame to
// frame. The physics looks its contacts up in it; a node-based map would allocate and scatter a
// node per contact each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bake {

class GameObject;

class ObjectPairTable {
 public:
  struct Key {
    const GameObject* first = nullptr;
    const GameObject* second = nullptr;
    bool operator==(const Key&) const = default;
  };

  // Empties the table and makes room for `expected` keys (the memory stays: a frame with fewer
  // keys than the last allocates nothing and clears only the room it needs).
  void reset(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
    count_ = 0;
  }

  // The value stored under the key, or null.
  std::uint32_t* find(const Key& key) {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = home(key);; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  bool contains(const Key& key) { return find(key) != nullptr; }

  // Stores the value under a key not yet in the table (a key already there keeps its value);
  // false when the key was there.
  bool insert(const Key& key, std::uint32_t value) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    for (std::size_t i = home(key);; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (s.used && s.key == key) return false;
      if (s.used) continue;
      s = {key, value, true};
      ++count_;
      return true;
    }
  }

  std::size_t size() const { return count_; }

 private:
  struct Slot {
    Key key;
    std::uint32_t value = 0;
    bool used = false;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t home(const Key& k) const {
    const auto a = reinterpret_cast<std::uintptr_t>(k.first);
    const auto b = reinterpret_cast<std::uintptr_t>(k.second);
    std::uint64_t h = (a * 0x9e3779b97f4a7c15ULL) ^ (b + 0x632be59bd9b4e019ULL + (a >> 7));
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & mask();
  }
  // Twice the room, the keys there kept.
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 16 : 2 * old.size());
    count_ = 0;
    for (const Slot& s : old)
      if (s.used) insert(s.key, s.value);
  }

  std::vector<Slot> slots_;  // a power of two long; at most half used
  std::size_t count_ = 0;
};

}  // namespace bake
