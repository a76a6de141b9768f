// The key-value store of integers that keeps saved progress. It lives in one JSON file in the
// data folder: {"level2_saves": 1}. Every write goes to a temporary file that is flushed and then
// renamed over the old one, so a crash never leaves half a file. A file that cannot be read is
// moved aside (settings.json.unreadable-N), reported in the log, and the game starts with
// defaults; it is never overwritten silently.
#pragma once

#include <filesystem>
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

 private:
  void load();
  void keepAside(const std::string& why);
  bool save();
  std::filesystem::path file_;
  Log* log_;
  EventHub* events_;
  std::map<std::string, int> values_;
  std::string loadProblem_;
  // False when an unreadable file could not be moved aside: it must not be overwritten, so the
  // settings then live in memory only.
  bool writable_ = true;
};

}  // namespace bake
