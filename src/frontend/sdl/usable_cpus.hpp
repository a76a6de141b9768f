// How many processors this process may really use: those its affinity mask allows (a process
// pinned with `taskset` to one core sees the machine's count in std::thread::hardware_concurrency)
// and, where the cgroup it runs in has a CPU quota (a container, a systemd slice), no more than
// the quota's worth. The picture workers are sized from it.
#pragma once

#include <optional>
#include <string_view>

namespace bake {

// The processors the process may use; at least 1.
int usableCpus();

// The whole processors a cgroup v2 "cpu.max" text ("max 100000", "150000 100000") allows,
// rounded up; none when it sets no limit or cannot be read.
std::optional<int> cpusOfQuota(std::string_view cpuMax);

}  // namespace bake
