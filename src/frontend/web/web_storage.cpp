/*
 * Carries files between a folder and the browser's storage: restore() makes the folder and fills
 * it, and keep() reads its regular files whole, as bytes, and hands them over in one call.
 * onSetting only raises a flag, so several settings written before the next keepIfChanged cost one
 * pass.
 */
#include "frontend/web/web_storage.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "frontend/web/web_bridge.hpp"

namespace bake::web {

void WebStorage::restore() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  restoreFolder(prefix_, folder_);
}

bool WebStorage::keep(Log& log) {
  // Cleared before the attempt, so keepIfChanged does not repeat a failed keep until another
  // setting is written.
  changed_ = false;
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(entry.path().filename().string(), bytes.str());
  }
  if (ec) {
    log.error("saved progress: the folder " + folder_ + " cannot be read (" + ec.message() + ")");
    return false;
  }
  if (keepFolder(prefix_, files)) return true;
  log.error(
      "saved progress: the browser's storage refused the settings; they are kept until "
      "the page closes");
  return false;
}

void WebStorage::keepIfChanged(Log& log) {
  if (changed_) keep(log);
}

void WebStorage::onSetting(const std::string& /*key*/, int /*value*/) {
  changed_ = true;
}

}  // namespace bake::web
