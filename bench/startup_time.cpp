// Time from starting `bakeshop` to its first frame on the screen. The game is run with
// BAKE_EXIT_AFTER_FIRST_FRAME=1, which makes it write "first frame presented" to stdout right
// after its first present and exit; the time runs from just before the process is spawned to
// that line. Prints every run, the fastest and the median (target: under 150 ms).
//   startup_time [RUNS=10] [-- extra bakeshop options]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One run in milliseconds, or a negative number when the game did not show a frame.
double oneRun(const std::vector<std::string>& args, const std::string& dataDir) {
  int out[2] = {-1, -1};
  if (pipe(out) != 0) return -1.0;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "BAKE_EXIT_AFTER_FIRST_FRAME=", 28) != 0) env.emplace_back(*e);
  env.emplace_back("BAKE_EXIT_AFTER_FIRST_FRAME=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {BAKE_BINARY, "--data-dir", dataDir};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, BAKE_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double ms = -1.0;
  if (spawned == 0) {
    std::string seen;
    char buf[256];
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<std::size_t>(n));
      if (seen.find("first frame presented") != std::string::npos) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        break;
      }
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(out[0]);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  std::vector<std::string> extra;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      extra.assign(argv + i + 1, argv + argc);
      break;
    }
    runs = std::atoi(argv[i]);
  }
  if (runs < 1) {
    std::fprintf(stderr, "usage: startup_time [RUNS] [-- bakeshop options]\n");
    return 2;
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bake_startup_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = oneRun(extra, data.string());
    if (ms < 0.0) {
      std::fprintf(stderr, "run %d: bakeshop showed no frame (is there a display?)\n", i + 1);
      std::filesystem::remove_all(data);
      return 1;
    }
    std::printf("run %d: %.1f ms\n", i + 1, ms);
    times.push_back(ms);
  }
  std::filesystem::remove_all(data);
  std::sort(times.begin(), times.end());
  std::printf("start to first frame: fastest %.1f ms, median %.1f ms (target under 150 ms)\n",
              times.front(), times[times.size() / 2]);
  return 0;
}
