#include "platform/services/settings_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.hpp"
#include "platform/core/json_parse.hpp"
#include "platform/core/temporary_file.hpp"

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

// Up to `limit` bytes of the open file into `out`; false when reading fails.
bool readAtMost(int fd, std::size_t limit, std::string& out) {
  char chunk[16384];
  while (out.size() < limit) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

// Everything one save needs, copied when it is asked for, so the thread that writes shares
// nothing with the frame thread.
struct SaveJob {
  fs::path file;
  std::string text;
  std::function<std::string()> suffixes;
  SettingsStore::SyncFile sync;
};

// Writes all of `text` to the open file, flushed to the disk, and closes it.
bool writeDurably(int fd, const std::string& text, const SettingsStore::SyncFile& sync,
                  std::string& why) {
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
  if (sync(fd) != 0) {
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
void syncFolder(const fs::path& folder, const SettingsStore::SyncFile& sync) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  sync(fd);
  ::close(fd);
}

// One save: a temporary file of its own, written and flushed, renamed over the settings file,
// then the folder flushed. Empty when it worked, else the log line that says why not; a failed
// save takes its temporary file away.
std::string writeSettingsFile(const SaveJob& job) {
  const fs::path& file = job.file;
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec)
    return "settings not saved: cannot create the folder " + folder.string() + " (" + ec.message() +
           ")";
  // A name of this save's own, created new: an existing file, folder or link (even one that
  // points nowhere) at that name is never opened, and the next name is tried.
  const TemporaryFile temporary = createTemporaryBeside(file, ".tmp-", job.suffixes);
  if (temporary.fd < 0) return "settings not saved in " + folder.string() + ": " + temporary.error;
  const int fd = temporary.fd;
  const fs::path& tmp = temporary.path;
  std::string why;
  if (!writeDurably(fd, job.text, job.sync, why)) {
    ::unlink(tmp.c_str());
    return "settings not saved: cannot write " + tmp.string() + " (" + why + ")";
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const std::string message = errnoText();
    ::unlink(tmp.c_str());
    return "settings not saved: cannot replace " + file.string() + " (" + message + ")";
  }
  syncFolder(folder, job.sync);
  return "";
}

}  // namespace

// The saves of one store, one after another. With threads, a save asked for waits in `queued_`
// (a newer one takes its place) while the thread writes the one before; without, it is made at
// once.
class SettingsStore::Writer {
 public:
  Writer() = default;
  ~Writer() {
#ifndef __EMSCRIPTEN__
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
#endif
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void post(SaveJob job) {
#ifdef __EMSCRIPTEN__
    finished(writeSettingsFile(job));
#else
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = std::move(job);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_all();
#endif
  }

  // Returns once nothing is queued or being written; true when the last save made worked.
  bool wait() {
#ifndef __EMSCRIPTEN__
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !queued_ && !writing_; });
#endif
    return lastWorked_;
  }

  // The log lines of the saves that failed since the last call.
  std::vector<std::string> takeProblems() {
    if (!failed_.load(std::memory_order_acquire)) return {};
#ifndef __EMSCRIPTEN__
    std::lock_guard<std::mutex> lock(mutex_);
#endif
    failed_.store(false, std::memory_order_relaxed);
    return std::exchange(problems_, {});
  }

 private:
  void finished(const std::string& problem) {
    lastWorked_ = problem.empty();
    if (problem.empty()) return;
    problems_.push_back(problem);
    failed_.store(true, std::memory_order_release);
  }

#ifndef __EMSCRIPTEN__
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return queued_ || stopping_; });
      // What was asked for before the store went is written first.
      if (!queued_) return;
      const SaveJob job = std::move(*queued_);
      queued_.reset();
      writing_ = true;
      lock.unlock();
      const std::string problem = writeSettingsFile(job);
      lock.lock();
      writing_ = false;
      finished(problem);
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a save is queued, or the store goes
  std::condition_variable idle_;  // a save is over
  std::optional<SaveJob> queued_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;
#endif
  bool lastWorked_ = true;
  std::vector<std::string> problems_;
  std::atomic<bool> failed_{false};
};

SettingsStore::SettingsStore(fs::path file, Log& log, EventHub& events)
    : file_(std::move(file)),
      log_(&log),
      events_(&events),
      suffixes_(randomNamePart),
      sync_(::fsync),
      writer_(std::make_unique<Writer>()) {
  load();
  removeStaleTemporaries();
}

SettingsStore::~SettingsStore() {
  flush();
}

bool SettingsStore::flush() {
  const bool worked = writer_->wait();
  reportSaves();
  return worked && writable_;
}

void SettingsStore::reportSaves() {
  for (const std::string& problem : writer_->takeProblems()) log_->error(problem);
}

void SettingsReports::latePhase(Engine& engine) {
  if (auto* store = engine.findService<SettingsStore>()) store->reportSaves();
}

std::string SettingsStore::temporaryPrefix() const {
  return file_.filename().string() + ".tmp-";
}

void SettingsStore::removeStaleTemporaries() {
  if (file_.empty()) return;
  const std::string prefix = temporaryPrefix();
  bake::removeStaleTemporaries(
      file_.parent_path(), [&](const std::string& name) { return name.rfind(prefix, 0) == 0; },
      kStaleTemporaryAge);
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::setInt(const std::string& key, int value) {
  reportSaves();
  values_[key] = value;
  if (!file_.empty()) {
    if (!writable_) {
      log_->error("settings not saved: " + file_.string() + " is kept as it was found");
      return false;
    }
    writer_->post({file_, nlohmann::json(values_).dump(2) + "\n", suffixes_, sync_});
#ifdef __EMSCRIPTEN__
    // Made at once: a save that failed is reported now, and the setting is not announced.
    if (!writer_->wait()) {
      reportSaves();
      return false;
    }
#endif
  }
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
  // The size is checked on the open file before anything is read: a settings file holds a few
  // numbers, and reading a huge one would take the game's memory and time at every launch.
  const std::string tooLarge =
      "larger than the " + std::to_string(kMaxFileBytes) + " bytes a settings file may hold";
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    if (fd >= 0) ::close(fd);
    keepAside("it cannot be opened");
    return;
  }
  std::string text;
  std::string problem;
  if (!S_ISREG(info.st_mode))
    problem = "it is not a regular file";
  else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes)
    problem = "it is " + std::to_string(info.st_size) + " bytes, " + tooLarge;
  else if (!readAtMost(fd, kMaxFileBytes + 1, text))
    problem = "it cannot be read";
  else if (text.size() > kMaxFileBytes)  // it grew after its size was taken
    problem = "it is " + tooLarge;
  ::close(fd);
  if (!problem.empty()) {
    keepAside(problem);
    return;
  }
  const std::string why = readValues(text, values_);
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

}  // namespace bake
