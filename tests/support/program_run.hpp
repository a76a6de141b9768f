// Running a program as a developer or a CI job runs it: its exit code, what it printed, and the
// trace it wrote; a scratch folder of the test's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

struct Outcome {
  int code = -1;  // the exit code; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

std::string slurp(const std::filesystem::path& file);

// The argument quoted for the shell.
std::string shellQuoted(const std::string& arg);

// Runs `program` with `args` (each quoted), `env` before the command (e.g. "ASAN_OPTIONS=..."),
// stdin from /dev/null; stdout and stderr go through files in `scratch`.
Outcome runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch, const std::string& env = "");

// One JSON object per line; a line that is not one adds a test failure.
std::vector<nlohmann::json> readTrace(const std::filesystem::path& file);

// A folder in memory (/dev/shm) where the machine has one, else the system's temporary folder:
// for runs that save often and must not wait on a busy disk, such as the monkey's, whose frame
// limit would take a slow fsync of the test machine for a hang of the game.
std::filesystem::path memoryBackedTemp();

// A new folder under `root` (the system's temporary folder by default), removed with everything
// in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "bakeshop-test",
                         const std::filesystem::path& root = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace bake
