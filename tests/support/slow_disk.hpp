// A disk whose fsync(2) waits until the test lets it go on (or fails, when told to), for tests of
// saves that must not hold up the frame that asks for them. Hand `sync()` to
// SettingsStore::useSync.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/services/settings_store.hpp"

namespace bake {

class SlowDisk {
 public:
  // Every fsync waits while the disk is held (at most ten seconds, so a fault cannot hang a test).
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // The next `n` fsyncs fail with EIO (after their wait).
  void failNext(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_ = n;
  }
  // Waits until an fsync is waiting on the held disk; false after ten seconds without one.
  bool waitUntilSyncing() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kPatience, [this] { return waiting_ > 0; });
  }
  int syncs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncs_;
  }
  bool waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ > 0;
  }

  SettingsStore::SyncFile sync() {
    return [this](int fd) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++syncs_;
      ++waiting_;
      changed_.notify_all();
      changed_.wait_for(lock, kPatience, [this] { return !held_; });
      --waiting_;
      if (failures_ > 0) {
        --failures_;
        errno = EIO;
        return -1;
      }
      lock.unlock();
      return ::fsync(fd);
    };
  }

 private:
  static constexpr std::chrono::seconds kPatience{10};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int failures_ = 0;
  int syncs_ = 0;
  int waiting_ = 0;
};

}  // namespace bake
