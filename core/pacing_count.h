#pragma once

#include <chrono>
#include <cstdint>

#include "core/animation_state.h"
#include "core/pacing.h"

namespace quorvane::core {

// The busy count that paces every pass: a counter from 0 up to and including
// the pacing count `k`, compared as `k`'s own kind (a real `k` is not rounded).
// Each count costs a fixed stretch of busy time, measured against a steady
// clock, so the pace is the same on a fast or a slow machine. With a cost of
// zero the count runs as fast as the processor allows.
class PacingCount : public Pacing {
 public:
  static constexpr std::chrono::nanoseconds defaultCostOfOneCount{100};

  explicit PacingCount(std::chrono::nanoseconds costOfOneCount = defaultCostOfOneCount);

  // How many counts a call with this limit makes: k + 1 for a whole k >= 0,
  // the whole part of k plus 1 for a real k >= 0, none for a negative k.
  static std::int64_t countsFor(const PaceLimit& limit);

  // Runs the count and returns how many counts it made.
  std::int64_t run(const PaceLimit& limit) override;

  // When `counts` counts at `cost` each, begun at `start`, have been paid
  // for: the clock's last time point where that lies beyond what the clock
  // can hold (a huge real `k` asks for more counts than any run can make).
  static std::chrono::steady_clock::time_point paidUntil(
      std::chrono::steady_clock::time_point start, std::int64_t counts,
      std::chrono::nanoseconds cost);

 private:
  std::chrono::nanoseconds cost_;
  volatile std::int64_t counter_ = 0;  // each count is a real store the optimiser keeps
};

}  // namespace quorvane::core
