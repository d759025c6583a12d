/*
 * Spaces out new pictures by sleeping until one period after the previous call returned.
 */
#include "display/refresh_pacing.h"

#include <cstdint>
#include <thread>

namespace quorvane::display {

std::chrono::nanoseconds RefreshPacing::periodFor(double reportedRate) {
  // A rate that is not a number fails both comparisons and so becomes the assumed one.
  const bool plausible = reportedRate >= lowestRefreshRate && reportedRate <= highestRefreshRate;
  const double rate = plausible ? reportedRate : assumedRefreshRate;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

void RefreshPacing::waitForNextRefresh(std::chrono::nanoseconds period) {
  if (lastNewPicture_) {
    std::this_thread::sleep_until(*lastNewPicture_ + period);
  }
  lastNewPicture_ = std::chrono::steady_clock::now();
}

}  // namespace quorvane::display
