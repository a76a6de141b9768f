// Saved progress in the page: the settings store keeps its JSON file in a folder of the page's
// in-memory file system, and this keeps every file of that folder in the browser's localStorage
// (one key per file, "PREFIX/NAME"), so the same settings file, and any unreadable one the store
// moved aside, outlives the page. Files are put back into the folder before the store reads it;
// after a setting is written they are kept again.
#pragma once

#include <string>

#include "platform/core/engine.hpp"

namespace bake::web {

class WebStorage : public EngineObserver {
 public:
  WebStorage(std::string folder, std::string prefix)
      : folder_(std::move(folder)), prefix_(std::move(prefix)) {}

  // Makes the folder and fills it from localStorage.
  void restore();
  // Keeps the folder's files now; false (logged) when the browser refuses them.
  bool keep(Log& log);
  // Keeps them when a setting was written since the last call.
  void keepIfChanged(Log& log);

  void onSetting(const std::string& key, int value) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string prefix_;
  bool changed_ = false;
};

}  // namespace bake::web
