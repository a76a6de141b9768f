// Time from starting a program to its first frame on the screen: `bakeshop` (its "mainmenu"),
// and bench/bare_window.cpp (a bare SDL window with the same hints and renderer) as the
// reference, run in turn so a slow spell of the machine falls on both alike.
//
// The game is run with BAKE_EXIT_AFTER_FIRST_FRAME=1, which makes it write "first frame
// presented" to stdout right after its first present and exit; the time runs from just before
// the process is spawned to that line. With BAKE_STARTUP_MARKS=1 the game also writes lines
// "startup mark NAME NS" on the way (steady-clock nanoseconds, the same clock as here), which
// give where its time goes.
//
// bare_window writes the same marks where it has the same steps. Prints every run, the medians,
// their ratio (target: at most 1.10) and the median of each mark for both; with --json OUT also
// writes them as JSON for tools/bench/table.py.
//   startup_time [RUNS=10] [--json OUT] [-- extra bakeshop options]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double ms = -1.0;                                   // negative: no frame shown
  std::vector<std::pair<std::string, double>> marks;  // name, ms after the spawn
};

double sinceStart(std::chrono::steady_clock::time_point start, long long ns) {
  const auto at = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
  return std::chrono::duration<double, std::milli>(at - start).count();
}

// Reads "startup mark NAME NS" lines out of what the program wrote.
void readMarks(const std::string& seen, std::chrono::steady_clock::time_point start, Run& run) {
  std::istringstream in(seen);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string a, b, name;
    long long ns = 0;
    if (words >> a >> b >> name >> ns && a == "startup" && b == "mark")
      run.marks.emplace_back(name, sinceStart(start, ns));
  }
}

Run oneRun(const char* program, const std::vector<std::string>& args) {
  Run run;
  int out[2] = {-1, -1};
  if (pipe(out) != 0) return run;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "BAKE_EXIT_AFTER_FIRST_FRAME=", 28) != 0 &&
        std::strncmp(*e, "BAKE_STARTUP_MARKS=", 19) != 0)
      env.emplace_back(*e);
  env.emplace_back("BAKE_EXIT_AFTER_FIRST_FRAME=1");
  env.emplace_back("BAKE_STARTUP_MARKS=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {program};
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
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned == 0) {
    std::string seen;
    char buf[256];
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<std::size_t>(n));
      if (seen.find("first frame presented") != std::string::npos) {
        run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        break;
      }
    }
    readMarks(seen, start, run);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(out[0]);
  return run;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  std::string jsonPath;
  std::vector<std::string> extra;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      extra.assign(argv + i + 1, argv + argc);
      break;
    }
    if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc) {
      jsonPath = argv[++i];
      continue;
    }
    runs = std::atoi(argv[i]);
  }
  if (runs < 1) {
    std::fprintf(stderr, "usage: startup_time [RUNS] [--json OUT] [-- bakeshop options]\n");
    return 2;
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bake_startup_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::vector<std::string> gameArgs = {"--data-dir", data.string()};
  gameArgs.insert(gameArgs.end(), extra.begin(), extra.end());

  // One unmeasured run of each first, so neither pays for a cold disk cache.
  oneRun(BAKE_BINARY, gameArgs);
  oneRun(BAKE_BARE_WINDOW, {});
  std::vector<double> game, bare;
  std::map<std::string, std::vector<double>> marks, bareMarks;
  std::vector<std::string> markOrder;
  for (int i = 0; i < runs; ++i) {
    const Run b = oneRun(BAKE_BARE_WINDOW, {});
    const Run g = oneRun(BAKE_BINARY, gameArgs);
    if (g.ms < 0.0 || b.ms < 0.0) {
      std::fprintf(stderr, "run %d: %s showed no frame (is there a display?)\n", i + 1,
                   g.ms < 0.0 ? "bakeshop" : "bare_window");
      std::filesystem::remove_all(data);
      return 1;
    }
    std::printf("run %d: bakeshop %.1f ms, bare SDL window %.1f ms\n", i + 1, g.ms, b.ms);
    game.push_back(g.ms);
    bare.push_back(b.ms);
    for (const auto& [name, ms] : g.marks) {
      if (!marks.count(name)) markOrder.push_back(name);
      marks[name].push_back(ms);
    }
    for (const auto& [name, ms] : b.marks) bareMarks[name].push_back(ms);
  }
  std::filesystem::remove_all(data);
  const double gameMs = median(game), bareMs = median(bare);
  std::printf(
      "start to first frame, median of %d: bakeshop %.1f ms, bare SDL window %.1f ms, "
      "ratio %.3f (targets: under 150 ms, ratio at most 1.10)\n",
      runs, gameMs, bareMs, gameMs / bareMs);
  std::printf("  medians, ms after the spawn:  bakeshop  bare SDL window\n");
  for (const std::string& name : markOrder) {
    std::printf("  %-26s %9.1f", name.c_str(), median(marks[name]));
    if (bareMarks.count(name))
      std::printf("  %9.1f\n", median(bareMarks[name]));
    else
      std::printf("          -\n");
  }
  if (!jsonPath.empty()) {
    std::ofstream json(jsonPath);
    json << "{\"runs\":" << runs << ",\"game_ms\":" << gameMs << ",\"bare_ms\":" << bareMs
         << ",\"marks\":{";
    for (std::size_t i = 0; i < markOrder.size(); ++i)
      json << (i ? "," : "") << '"' << markOrder[i] << "\":" << median(marks[markOrder[i]]);
    json << "},\"bare_marks\":{";
    bool firstMark = true;
    for (const std::string& name : markOrder) {
      if (!bareMarks.count(name)) continue;
      json << (firstMark ? "" : ",") << '"' << name << "\":" << median(bareMarks[name]);
      firstMark = false;
    }
    json << "}}\n";
    if (!json) {
      std::fprintf(stderr, "startup_time: cannot write %s\n", jsonPath.c_str());
      return 1;
    }
  }
  return 0;
}
