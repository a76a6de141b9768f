/*
 * Creates uniquely named files next to a target and clears away old ones. The name source is
 * called once per attempt, and the exclusive open decides whether a name is free, so uniqueness
 * does not rest on the random numbers. Failures come back as text in the result or as a lower
 * count, and the caller owns the open descriptor.
 */
#include "platform/core/temporary_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

namespace bake {

namespace fs = std::filesystem;

namespace {

std::uint64_t threadSeed() {
  std::uint64_t seed = 0;
  try {
    seed = std::random_device{}();
    seed = (seed << 32) ^ std::random_device{}();
  } catch (const std::exception&) {
    // No source of randomness: names still differ between processes and threads, and a name
    // that is taken is tried again.
  }
  // Mixed in after the try block, so process and thread count whether or not the random device
  // worked.
  seed ^= static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull;
  seed ^= std::hash<std::thread::id>{}(std::this_thread::get_id());
  return seed;
}

// How many names are tried; each one is taken only by a collision or by something planted.
constexpr int kNameAttempts = 100;

}  // namespace

std::string randomNamePart() {
  static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 engine(threadSeed());
  // sizeof counts the closing zero byte: 37 - 2 = 35, the index of 'z'.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
  std::string out(8, '0');
  for (char& c : out) c = kChars[pick(engine)];
  return out;
}

TemporaryFile createTemporaryBeside(const fs::path& target, const std::string& marker,
                                    const std::function<std::string()>& names) {
  TemporaryFile t;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    t.path = target;
    t.path += marker + names();
    t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (t.fd >= 0) return t;
    // Only a taken name is worth another try; a missing folder or a refused permission would fail
    // the same way under the next name.
    if (errno != EEXIST) {
      t.error = "cannot create " + t.path.filename().string() + " (" + std::strerror(errno) + ")";
      return t;
    }
  }
  t.error = "every temporary name tried is taken (the last was " + t.path.filename().string() + ")";
  return t;
}

int removeStaleTemporaries(const fs::path& folder,
                           const std::function<bool(const std::string& name)>& isTemporary,
                           std::chrono::seconds minimumAge) {
  int removed = 0;
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder here.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    if (!isTemporary(path.filename().string())) continue;
    // Kept apart from ec, so one file that vanishes meanwhile is skipped without ending the walk.
    std::error_code entryError;
    if (!fs::is_regular_file(fs::symlink_status(path, entryError))) continue;
    const auto written = fs::last_write_time(path, entryError);
    // A file exactly minimumAge old is removed; one dated in the future has a negative age and
    // stays.
    if (entryError || now - written < minimumAge) continue;
    if (fs::remove(path, entryError)) ++removed;
  }
  return removed;
}

}  // namespace bake
