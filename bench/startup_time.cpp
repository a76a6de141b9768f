// Time from starting a program to its first frame on the screen: `bakeshop` (its "mainmenu"),
// and bench/bare_window.cpp (a bare SDL window with the same hints and renderer) as the
// reference, run in turn so a slow spell of the machine falls on all alike. The game is measured
// twice in every round:
//   empty   a first launch: a new, empty picture cache folder (XDG_CACHE_HOME) for each run;
//   filled  a later launch: one cache folder that a launch before the rounds filled (it played
//           the main menu for a few seconds, so its pictures and the warm-up's are on disk).
// This program holds a connection to the display (SDL's video) while it measures: an X server
// with no client left resets itself, and a program started then waits for that (on Xvfb about
// 20 ms, more after a larger client), which a desktop with other programs open never does.
// Every program keeps the driver's shader cache in one folder of the run's own (Mesa puts it
// under XDG_CACHE_HOME otherwise, and an empty picture cache would then empty it too), warmed by
// an unmeasured run of each first; with --fresh-driver-cache every run has a new, empty one
// instead (a machine's very first launch of any program, the driver compiling its shaders). A
// round also runs the bare window once more drawing one picture
// (`bare_window 1 --texture`): the first textured frame of the driver, which a window that only
// clears never pays.
//
// The game is run with BAKE_EXIT_AFTER_FIRST_FRAME=1, which makes it write "first frame
// presented" to stdout right after its first present and exit; the time runs from just before
// the process is spawned to that line. With BAKE_STARTUP_MARKS=1 the game also writes lines
// "startup mark NAME NS" on the way (steady-clock nanoseconds, the same clock as here), which
// give where its time goes; bare_window writes the same marks where it has the same steps.
//
// Prints every run, the medians, the ratios to the bare window (targets: empty at most 1.25,
// filled at most 1.10) and the median of each mark; with --json OUT also writes them as JSON for
// tools/bench/table.py ("game_ms" and "marks" are the filled case, "empty" holds the first
// launch, "cpus" the processors this process may run on, so runs under `taskset` say so).
// --base BIN measures another build of the game in the same rounds (before and after a change).
//   startup_time [RUNS=10] [--json OUT] [--game BIN] [--bare BIN] [--base BIN]
//                [--fresh-driver-cache] [-- extra bakeshop options]
#include <sched.h>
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

#include <SDL.h>

extern char** environ;

namespace fs = std::filesystem;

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

bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Runs `program` with `args`; `cacheHome` (when not empty) is its XDG_CACHE_HOME. With
// `firstFrame` it is asked to exit after its first frame and timed to it; otherwise it runs to
// its end and only whether it could be started counts (ms 0).
// The driver's shader cache of every run.
std::string shaderCache;

Run oneRun(const std::string& program, const std::vector<std::string>& args,
           const std::string& cacheHome, bool firstFrame = true) {
  Run run;
  int out[2] = {-1, -1};
  if (pipe(out) != 0) return run;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!startsWith(*e, "BAKE_EXIT_AFTER_FIRST_FRAME=") && !startsWith(*e, "BAKE_STARTUP_MARKS=") &&
        !(startsWith(*e, "XDG_CACHE_HOME=") && !cacheHome.empty()) &&
        !startsWith(*e, "MESA_SHADER_CACHE_DIR="))
      env.emplace_back(*e);
  if (firstFrame) {
    env.emplace_back("BAKE_EXIT_AFTER_FIRST_FRAME=1");
    env.emplace_back("BAKE_STARTUP_MARKS=1");
  }
  if (!cacheHome.empty()) env.emplace_back("XDG_CACHE_HOME=" + cacheHome);
  env.emplace_back("MESA_SHADER_CACHE_DIR=" + shaderCache);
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
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned == 0) {
    std::string seen;
    char buf[256];
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<std::size_t>(n));
      if (firstFrame && seen.find("first frame presented") != std::string::npos) {
        run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        break;
      }
    }
    readMarks(seen, start, run);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!firstFrame && WIFEXITED(status) && WEXITSTATUS(status) == 0) run.ms = 0.0;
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

// The runs of one program in one setting, and the medians of its marks.
struct Series {
  std::vector<double> ms;
  std::map<std::string, std::vector<double>> marks;
  std::vector<std::string> markOrder;

  void add(const Run& r) {
    ms.push_back(r.ms);
    for (const auto& [name, at] : r.marks) {
      if (!marks.count(name)) markOrder.push_back(name);
      marks[name].push_back(at);
    }
  }
  double medianMs() const { return median(ms); }
  double mark(const std::string& name) const {
    const auto it = marks.find(name);
    return it == marks.end() ? -1.0 : median(it->second);
  }
};

void jsonMarks(std::ostream& json, const Series& s, const std::vector<std::string>& names) {
  json << '{';
  bool first = true;
  for (const std::string& name : names) {
    if (!s.marks.count(name)) continue;
    json << (first ? "" : ",") << '"' << name << "\":" << s.mark(name);
    first = false;
  }
  json << '}';
}

int usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

}  // namespace

// One program in one setting, measured once in every round.
struct Contender {
  std::string label;
  std::string program;
  std::vector<std::string> args;
  enum class Cache { Own, Empty, Filled } cache = Cache::Own;
  fs::path filledCache;  // Filled: the folder a launch before the rounds filled
  Series runs;
};

int main(int argc, char** argv) {
  int runs = 10;
  std::string jsonPath, game = BAKE_BINARY, bare = BAKE_BARE_WINDOW, base;
  std::vector<std::string> extra;
  bool freshDriverCache = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      extra.assign(argv + i + 1, argv + argc);
      break;
    }
    if (std::strcmp(argv[i], "--fresh-driver-cache") == 0) {
      freshDriverCache = true;
      continue;
    }
    std::string* value = std::strcmp(argv[i], "--json") == 0   ? &jsonPath
                         : std::strcmp(argv[i], "--game") == 0 ? &game
                         : std::strcmp(argv[i], "--bare") == 0 ? &bare
                         : std::strcmp(argv[i], "--base") == 0 ? &base
                                                               : nullptr;
    if (value && i + 1 < argc) {
      *value = argv[++i];
      continue;
    }
    runs = value ? 0 : std::atoi(argv[i]);
  }
  if (runs < 1) {
    std::fprintf(stderr,
                 "usage: startup_time [RUNS] [--json OUT] [--game BIN] [--bare BIN] [--base BIN] "
                 "[--fresh-driver-cache] [-- bakeshop options]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) std::fprintf(stderr, "startup_time: %s\n", SDL_GetError());
  const fs::path work = fs::temp_directory_path() / ("bake_startup_" + std::to_string(getpid()));
  const fs::path data = work / "data";
  fs::create_directories(data);
  shaderCache = (work / "shader-cache").string();
  std::vector<std::string> gameArgs = {"--data-dir", data.string()};
  gameArgs.insert(gameArgs.end(), extra.begin(), extra.end());
  const auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "startup_time: %s\n", why.c_str());
    fs::remove_all(work);
    return 1;
  };

  using Cache = Contender::Cache;
  std::vector<Contender> all = {
      {"bare SDL window", bare, {}, Cache::Own, {}, {}},
      {"bakeshop, empty cache", game, gameArgs, Cache::Empty, {}, {}},
      {"bare window drawing one picture", bare, {"1", "--texture"}, Cache::Own, {}, {}},
      {"bakeshop, filled cache", game, gameArgs, Cache::Filled, work / "filled-cache", {}},
  };
  if (!base.empty()) {
    all.push_back({"base bakeshop, empty cache", base, gameArgs, Cache::Empty, {}, {}});
    all.push_back(
        {"base bakeshop, filled cache", base, gameArgs, Cache::Filled, work / "base-cache", {}});
  }
  const fs::path fillScript = work / "fill.script";
  std::ofstream(fillScript) << "wait 4\n";
  for (const Contender& c : all) {
    if (c.cache != Cache::Filled) continue;
    // The filled cache: the main menu played for a few seconds.
    std::vector<std::string> fillArgs = c.args;
    fillArgs.insert(fillArgs.end(), {"--script", fillScript.string()});
    if (oneRun(c.program, fillArgs, c.filledCache.string(), false).ms < 0.0)
      return fail("the launch that fills the picture cache failed (is there a display?)");
  }
  // One unmeasured run of each first, so that none pays for cold files.
  for (const Contender& c : all)
    if (c.cache != Cache::Empty) oneRun(c.program, c.args, c.filledCache.string());

  for (int i = 0; i < runs; ++i) {
    std::printf("run %d:", i + 1);
    for (Contender& c : all) {
      const fs::path emptyCache = work / "empty-cache", runShaders = work / "run-shader-cache";
      if (freshDriverCache) shaderCache = runShaders.string();
      const Run r = oneRun(c.program, c.args,
                           c.cache == Cache::Empty ? emptyCache.string() : c.filledCache.string());
      fs::remove_all(emptyCache);
      fs::remove_all(runShaders);
      if (r.ms < 0.0) return fail(c.label + " showed no frame");
      std::printf("%s %s %.1f ms", &c == &all.front() ? "" : ",", c.label.c_str(), r.ms);
      c.runs.add(r);
    }
    std::printf("\n");
  }
  fs::remove_all(work);
  SDL_Quit();

  const Series &bareRuns = all[0].runs, &emptyRuns = all[1].runs, &texturedRuns = all[2].runs,
               &filledRuns = all[3].runs;
  const double bareMs = bareRuns.medianMs();
  const int cpus = usableCpus();
  std::printf("start to first frame, median of %d, on %d processors (ratio to the bare window):\n",
              runs, cpus);
  for (const Contender& c : all) {
    const double ms = c.runs.medianMs();
    std::printf("  %-32s %7.1f ms  %.3f%s\n", c.label.c_str(), ms, ms / bareMs,
                c.cache == Cache::Empty    ? "  (target: at most 1.25)"
                : c.cache == Cache::Filled ? "  (targets: under 150 ms, at most 1.10)"
                                           : "");
  }
  std::printf("  medians, ms after the spawn:\n  %-16s", "");
  for (std::size_t i = 0; i < all.size(); ++i)
    std::printf(" %8s", ("(" + std::to_string(i + 1) + ")").c_str());
  std::printf("\n");
  for (const std::string& name : filledRuns.markOrder) {
    std::printf("  %-16s", name.c_str());
    for (const Contender& c : all) {
      const double at = c.runs.mark(name);
      if (at >= 0.0)
        std::printf(" %8.1f", at);
      else
        std::printf("        -");
    }
    std::printf("\n");
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    std::printf("  (%zu) %s\n", i + 1, all[i].label.c_str());
  if (!jsonPath.empty()) {
    const std::vector<std::string>& names = filledRuns.markOrder;
    std::ofstream json(jsonPath);
    json << "{\"runs\":" << runs << ",\"cpus\":" << cpus << ",\"game_ms\":" << filledRuns.medianMs()
         << ",\"bare_ms\":" << bareMs << ",\"marks\":";
    jsonMarks(json, filledRuns, names);
    json << ",\"bare_marks\":";
    jsonMarks(json, bareRuns, names);
    json << ",\"empty\":{\"game_ms\":" << emptyRuns.medianMs() << ",\"marks\":";
    jsonMarks(json, emptyRuns, names);
    json << "},\"bare_texture\":{\"bare_ms\":" << texturedRuns.medianMs() << ",\"marks\":";
    jsonMarks(json, texturedRuns, names);
    json << "}}\n";
    if (!json) return fail("cannot write " + jsonPath);
  }
  return 0;
}
