#include "platform/services/settings_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace bake {

namespace fs = std::filesystem;

namespace {

// Why the text is not an object of integers, or empty when it is one.
std::string readValues(const std::string& text, std::map<std::string, int>& out) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return e.what();
  }
  if (!doc.is_object()) return "not a JSON object";
  std::map<std::string, int> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = *it;
    bool ok = v.is_number_integer();
    if (ok && v.is_number_unsigned())
      ok = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    else if (ok)
      ok = v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!ok) return "the value of \"" + it.key() + "\" is not an integer";
    values[it.key()] = v.get<int>();
  }
  out = std::move(values);
  return "";
}

std::string errnoText() {
  return std::strerror(errno);
}

// Writes all of `text` to `path`, flushed to the disk.
bool writeDurably(const fs::path& path, const std::string& text, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = errnoText();
    return false;
  }
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = errnoText();
      ::close(fd);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    why = errnoText();
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    why = errnoText();
    return false;
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing that was written.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, Log& log, EventHub& events)
    : file_(std::move(file)), log_(&log), events_(&events) {
  load();
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  if (!file_.empty() && !save()) return false;
  events_->each([&](EngineObserver& o) { o.onSetting(key, value); });
  return true;
}

void SettingsStore::load() {
  if (file_.empty()) return;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file_, ec);
  if (!fs::exists(status)) return;  // first run: defaults
  if (!fs::is_regular_file(fs::status(file_, ec))) {
    keepAside("it is not a regular file");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    keepAside("it cannot be opened");
    return;
  }
  const std::string why = readValues(text.str(), values_);
  if (!why.empty()) keepAside(why);
}

void SettingsStore::keepAside(const std::string& why) {
  values_.clear();
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".unreadable-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(file_, aside, ec);
  if (ec) {
    writable_ = false;
    loadProblem_ = "settings file " + file_.string() + " cannot be read (" + why +
                   ") and cannot be moved to " + aside.string() + " (" + ec.message() +
                   "); the settings start from defaults and are not saved";
  } else {
    loadProblem_ = "settings file " + file_.string() + " cannot be read (" + why +
                   "); it was moved to " + aside.string() + " and the settings start from defaults";
  }
  log_->error(loadProblem_);
}

bool SettingsStore::save() {
  if (!writable_) {
    log_->error("settings not saved: " + file_.string() + " is kept as it was found");
    return false;
  }
  std::error_code ec;
  const fs::path folder = file_.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    log_->error("settings not saved: cannot create the folder " + folder.string() + " (" +
                ec.message() + ")");
    return false;
  }
  nlohmann::json doc(values_);
  fs::path tmp = file_;
  tmp += ".tmp";
  std::string why;
  if (!writeDurably(tmp, doc.dump(2) + "\n", why)) {
    // Only remove what this write made: a folder in the way stays untouched.
    if (fs::is_regular_file(fs::symlink_status(tmp, ec))) fs::remove(tmp, ec);
    log_->error("settings not saved: cannot write " + tmp.string() + " (" + why + ")");
    return false;
  }
  fs::rename(tmp, file_, ec);
  if (ec) {
    const std::string message = ec.message();
    fs::remove(tmp, ec);
    log_->error("settings not saved: cannot replace " + file_.string() + " (" + message + ")");
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace bake
