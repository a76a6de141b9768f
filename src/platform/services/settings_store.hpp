// The key-value store of integers that keeps saved progress. It lives in one JSON file in the
// data folder: {"level2_saves": 1}. Every write goes to a temporary file of its own
// (settings.json.tmp-XXXXXXXX, created new, never through a link), flushed and then renamed over
// the old one, so a crash or a kill never leaves half a file, and two copies of the game saving
// into one folder never write into each other's file. Temporary files that a killed save left
// behind are removed when a store starts, once they are a minute old (a save takes far less; a
// younger one may be another copy's save in progress). A file that cannot be read is moved aside
// (settings.json.unreadable-N), reported in the log, and the game starts with defaults; it is
// never overwritten silently.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/core/events.hpp"
#include "platform/core/log.hpp"

namespace bake {

class SettingsStore {
 public:
  // An empty path keeps the settings in memory only.
  SettingsStore(std::filesystem::path file, Log& log, EventHub& events);

  int getInt(const std::string& key, int defaultValue = 0) const;
  // Returns false (and logs) when the file could not be written; the value is kept in memory.
  bool setInt(const std::string& key, int value);
  bool has(const std::string& key) const { return values_.count(key) > 0; }

  const std::filesystem::path& file() const { return file_; }
  // Set when the file existed but could not be read; names where it was moved.
  const std::string& loadProblem() const { return loadProblem_; }

  // Where the endings of temporary file names come from (random by default); tests plant things
  // at the names it will give.
  void useTemporaryNames(std::function<std::string()> suffixes) { suffixes_ = std::move(suffixes); }

  // Leftovers of saves that never finished: older than this, a store that starts removes them.
  static constexpr std::chrono::seconds kStaleTemporaryAge{60};

 private:
  void load();
  void keepAside(const std::string& why);
  void removeStaleTemporaries();
  bool save();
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
};

}  // namespace bake
