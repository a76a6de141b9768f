// The key-value store of integers that keeps saved progress. It lives in one JSON file in the
// data folder: {"level2_saves": 1}. Every write goes to a temporary file of its own
// (settings.json.tmp-XXXXXXXX, created new, never through a link), flushed and then renamed over
// the old one, so a crash or a kill never leaves half a file, and two copies of the game saving
// into one folder never write into each other's file. The writing happens on a thread of the
// store's own, one save after another, so a slow disk never holds up a frame; a value set while a
// save is on its way is written by the next one, which takes every value as it is then (saves
// waiting behind the one in flight are folded into one, and the last value wins). Quitting and
// destroying the store wait for the saves asked for. The web build has no threads: there every
// save is made at once. Temporary files that a killed save left behind are removed when a store
// starts, once they are a minute old (a save takes far less; a younger one may be another copy's
// save in progress). A file that cannot be read, or is larger than any settings file can be, is
// moved aside (settings.json.unreadable-N), reported in the log, and the game starts with
// defaults; it is never overwritten silently.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/events.hpp"
#include "platform/core/log.hpp"

namespace bake {

class SettingsStore {
 public:
  // An empty path keeps the settings in memory only.
  SettingsStore(std::filesystem::path file, Log& log, EventHub& events);
  // Waits for the saves asked for, and logs any that failed.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int getInt(const std::string& key, int defaultValue = 0) const;
  // Keeps the value and starts saving every value; the `setting` event follows at once. Returns
  // false (and logs) when the settings cannot be saved at all; the value is kept in memory. A
  // save that fails on the disk is logged once it is over (the frame after, or at `flush`), and
  // the next save writes the values again.
  bool setInt(const std::string& key, int value);
  bool has(const std::string& key) const { return values_.count(key) > 0; }

  // Waits until every save asked for is on the disk or has failed, and logs the failures. True
  // when the file holds the values as they are (or the store keeps them in memory only).
  bool flush();
  // Logs the saves that failed since the last call. Cheap when there are none: the frame loop
  // calls it every frame (`SettingsReports`).
  void reportSaves();

  const std::filesystem::path& file() const { return file_; }
  // Set when the file existed but could not be read; names where it was moved.
  const std::string& loadProblem() const { return loadProblem_; }

  // Where the endings of temporary file names come from (random by default); tests plant things
  // at the names it will give. Takes effect from the next save asked for.
  void useTemporaryNames(std::function<std::string()> suffixes) { suffixes_ = std::move(suffixes); }
  // How a written file, and then its folder, is flushed to the disk (fsync(2) by default; it
  // returns 0 or -1 with errno set). Benchmarks and tests make the disk slow with it. Takes effect
  // from the next save asked for.
  using SyncFile = std::function<int(int fd)>;
  void useSync(SyncFile sync) { sync_ = std::move(sync); }

  // Leftovers of saves that never finished: older than this, a store that starts removes them.
  static constexpr std::chrono::seconds kStaleTemporaryAge{60};
  // A settings file holds a few numbers; a larger one is not read, but moved aside.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

 private:
  class Writer;  // the saves, one after another, in the background
  void load();
  void keepAside(const std::string& why);
  void removeStaleTemporaries();
  std::string temporaryPrefix() const;  // "settings.json.tmp-"
  std::filesystem::path file_;
  Log* log_;
  EventHub* events_;
  std::map<std::string, int> values_;
  std::string loadProblem_;
  // False when an unreadable file could not be moved aside: it must not be overwritten, so the
  // settings then live in memory only.
  bool writable_ = true;
  std::function<std::string()> suffixes_;
  SyncFile sync_;
  std::unique_ptr<Writer> writer_;
};

// Logs, on the frame thread, the saves of the engine's settings store that failed in the
// background since the frame before (`setupEngine` installs it).
class SettingsReports : public System {
 public:
  void latePhase(Engine& engine) override;
};

}  // namespace bake
