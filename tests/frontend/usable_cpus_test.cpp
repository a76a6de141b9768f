// The processors the picture workers are sized from: the affinity mask a launcher pinned the
// process to, and a cgroup's CPU quota.
#include <sched.h>

#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "frontend/sdl/usable_cpus.hpp"

namespace bake {
namespace {

TEST(UsableCpus, AQuotaAllowsItsWholeProcessorsRoundedUp) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"max 100000", std::nullopt}, {"100000 100000", 1},        {"150000 100000", 2},
      {"50000 100000", 1},          {"400000 100000\n", 4},      {"", std::nullopt},
      {"garbage", std::nullopt},    {"-1 100000", std::nullopt}, {"100000 0", std::nullopt},
  };
  for (const auto& [text, cpus] : cases) EXPECT_EQ(cpusOfQuota(text), cpus) << text;
}

// Pinned to one processor (as `taskset -c 0` does), the process counts one, whatever the machine
// has; the mask is put back afterwards.
TEST(UsableCpus, APinnedProcessCountsOnlyWhatItIsPinnedTo) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &before)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int pinned = usableCpus();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(pinned, 1);
  EXPECT_GE(usableCpus(), 1);
  EXPECT_LE(usableCpus(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace bake
