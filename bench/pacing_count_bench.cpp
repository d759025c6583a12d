// Prints what one count of the pacing count costs, in nanoseconds, at the
// mouse-drive value and the start-up value of `k` (the median of several
// runs), and what a bare count costs with no pacing at all.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/pacing_count.h"

namespace {

using quorvane::core::PaceLimit;
using quorvane::core::PacingCount;

double medianNanosecondsPerCount(PacingCount& pacing, std::int32_t k, int runs) {
  std::vector<double> perCount;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t counts = pacing.run(PaceLimit{k});
    const auto took = std::chrono::steady_clock::now() - start;
    perCount.push_back(std::chrono::duration<double, std::nano>(took).count() /
                       static_cast<double>(counts));
  }
  std::sort(perCount.begin(), perCount.end());
  return perCount[perCount.size() / 2];
}

}  // namespace

int main() {
  PacingCount paced;
  PacingCount bare(std::chrono::nanoseconds(0));
  constexpr int runs = 15;
  for (const std::int32_t k : {80'000, 1'000'000}) {
    std::printf("pacing count, k = %d: %.2f ns per count (median of %d runs; target 100 +- 3)\n", k,
                medianNanosecondsPerCount(paced, k, runs), runs);
  }
  std::printf("bare count without pacing, k = 1000000: %.3f ns per count (median of %d runs)\n",
              medianNanosecondsPerCount(bare, 1'000'000, runs), runs);
}
