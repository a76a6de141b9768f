#include "platform/services/settings_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.hpp"
#include "platform/core/json_parse.hpp"

namespace bake {

namespace fs = std::filesystem;

namespace {

// Why the text is not an object of integers, or empty when it is one.
std::string readValues(const std::string& text, std::map<std::string, int>& out) {
  std::string problem;
  // A key given twice keeps its last value, as it always has in this file.
  std::vector<std::string> repeated;
  const std::optional<nlohmann::json> doc = parseJsonText(text, problem, &repeated);
  if (!doc) return problem;
  if (!doc->is_object()) return "not a JSON object";
  std::map<std::string, int> values;
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    const auto& v = *it;
    bool ok = v.is_number_integer();
    if (ok && v.is_number_unsigned())
      ok = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    else if (ok)
      ok = v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!ok)
      return "/" + jsonPointerEscape(it.key()) + ": expected a whole number from " +
             std::to_string(std::numeric_limits<int>::min()) + " to " +
             std::to_string(std::numeric_limits<int>::max());
    values[it.key()] = static_cast<int>(v.get<std::int64_t>());
  }
  out = std::move(values);
  return "";
}

std::string errnoText() {
  return std::strerror(errno);
}

// Writes all of `text` to the open file, flushed to the disk, and closes it.
bool writeDurably(int fd, const std::string& text, std::string& why) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? errnoText() : "nothing was written";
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

// Eight letters and digits: 36^8 names, so a name in use is a rare collision, tried again.
std::function<std::string()> randomSuffixes() {
  std::uint64_t seed = 0;
  try {
    seed = std::random_device{}();
  } catch (const std::exception&) {
    // No source of randomness: names still differ between processes, and a taken one is
    // tried again.
    seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull;
  }
  auto engine = std::make_shared<std::mt19937_64>(seed);
  return [engine] {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string out(8, '0');
    for (char& c : out) c = kChars[pick(*engine)];
    return out;
  };
}

// How many names a save tries before it gives up; each one is taken only by a collision or by
// something planted in the folder.
constexpr int kNameAttempts = 100;

}  // namespace

SettingsStore::SettingsStore(fs::path file, Log& log, EventHub& events)
    : file_(std::move(file)), log_(&log), events_(&events), suffixes_(randomSuffixes()) {
  load();
  removeStaleTemporaries();
}

std::string SettingsStore::temporaryPrefix() const {
  return file_.filename().string() + ".tmp-";
}

void SettingsStore::removeStaleTemporaries() {
  if (file_.empty()) return;
  const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  const std::string prefix = temporaryPrefix();
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code entryError;
    // Only plain files this store's saves could have made; a link or a folder stays.
    if (!fs::is_regular_file(fs::symlink_status(path, entryError))) continue;
    const auto written = fs::last_write_time(path, entryError);
    if (entryError || now - written < kStaleTemporaryAge) continue;
    fs::remove(path, entryError);
  }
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
  const std::string text = nlohmann::json(values_).dump(2) + "\n";
  // A name of this save's own, created new: an existing file, folder or link (even one that
  // points nowhere) at that name makes open fail, and the next name is tried.
  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    tmp = file_;
    tmp += ".tmp-" + suffixes_();
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) {
      log_->error("settings not saved: cannot create " + tmp.string() + " (" + errnoText() + ")");
      return false;
    }
  }
  if (fd < 0) {
    log_->error("settings not saved: every temporary name tried in " + folder.string() +
                " is taken (the last was " + tmp.filename().string() + ")");
    return false;
  }
  std::string why;
  if (!writeDurably(fd, text, why)) {
    ::unlink(tmp.c_str());
    log_->error("settings not saved: cannot write " + tmp.string() + " (" + why + ")");
    return false;
  }
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    const std::string message = errnoText();
    ::unlink(tmp.c_str());
    log_->error("settings not saved: cannot replace " + file_.string() + " (" + message + ")");
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace bake
