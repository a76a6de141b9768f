/*
 * Combines two limits on the process: the scheduler's affinity mask and the cgroup v2 CPU quota.
 * usableCpus starts from the mask, then reads the first line of cpu.max and lets cpusOfQuota turn
 * it into a whole count. A file that is missing or does not parse leaves the mask's count
 * standing.
 */
#include "frontend/sdl/usable_cpus.hpp"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace bake {

namespace {

std::optional<long long> number(std::string_view text) {
  long long v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one number: "max", an empty text, trailing characters or a value too
  // big for long long all give nullopt.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The cgroup v2 folder of this process ("0::/user.slice/..." in /proc/self/cgroup).
std::string cgroupFolder() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("0::", 0) == 0) return "/sys/fs/cgroup" + line.substr(3);
  return "/sys/fs/cgroup";
}

}  // namespace

std::optional<int> cpusOfQuota(std::string_view cpuMax) {
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view quota = cpuMax.substr(0, space);
  std::string_view period = cpuMax.substr(space + 1);
  while (!period.empty() && (period.back() == '\n' || period.back() == ' '))
    period.remove_suffix(1);
  if (quota == "max") return std::nullopt;
  const auto q = number(quota);
  const auto p = number(period);
  if (!q || !p || *q <= 0 || *p <= 0) return std::nullopt;
  // Adding period - 1 rounds the division up: 150000 of 100000 gives 249999 / 100000 = 2.
  return static_cast<int>(std::max<long long>(1, (*q + *p - 1) / *p));
}

int usableCpus() {
  int cpus = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
  // The quota of this cgroup, else of the root one (cgroup v2).
  for (const std::string& folder : {cgroupFolder(), std::string("/sys/fs/cgroup")})
    if (const auto quota = cpusOfQuota(firstLine(folder + "/cpu.max"))) {
      // The quota can only lower the count. The first folder with a limit ends the search.
      cpus = std::min(cpus, *quota);
      break;
    }
  return std::max(1, cpus);
}

}  // namespace bake
