#include "core/pacing_count.h"

#include <limits>
#include <variant>

namespace quorvane::core {

namespace {

void busyWaitUntil(std::chrono::steady_clock::time_point deadline) {
  while (std::chrono::steady_clock::now() < deadline) {
  }
}

// How many counts run between two looks at the clock.
constexpr std::int64_t countsPerClockCheck = 256;

}  // namespace

PacingCount::PacingCount(std::chrono::nanoseconds costOfOneCount) : cost_(costOfOneCount) {}

// The counter runs from 0 for as long as it does not exceed `k`, compared as
// `k`'s own kind: a real `k` is not rounded, so its whole part bounds the count.
std::int64_t PacingCount::countsFor(const PaceLimit& limit) {
  return std::visit(
      [](auto value) -> std::int64_t {
        using Value = decltype(value);
        if constexpr (std::is_same_v<Value, float>) {
          if (!(value >= 0.0F)) {
            return 0;  // negative (or not a number): the count is empty
          }
          constexpr auto largest = std::numeric_limits<std::int64_t>::max();
          if (value >= static_cast<float>(largest)) {
            return largest;  // more counts than any run can make
          }
          return static_cast<std::int64_t>(value) + 1;
        } else {
          return value < 0 ? 0 : static_cast<std::int64_t>(value) + 1;
        }
      },
      limit);
}

std::chrono::steady_clock::time_point PacingCount::paidUntil(
    std::chrono::steady_clock::time_point start, std::int64_t counts,
    std::chrono::nanoseconds cost) {
  using Clock = std::chrono::steady_clock;
  if (counts <= 0 || cost.count() <= 0) {
    return start;
  }
  const auto room =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::time_point::max() - start);
  if (counts > room.count() / cost.count()) {
    return Clock::time_point::max();
  }
  return start + counts * cost;
}

std::int64_t PacingCount::run(const PaceLimit& limit) {
  const auto start = std::chrono::steady_clock::now();
  const std::int64_t counts = countsFor(limit);
  // The loop's own counter is what is reported, not the figure it was asked
  // for, so that a loop that miscounts shows.
  std::int64_t counter = 0;
  for (; counter < counts; ++counter) {
    counter_ = counter;
    if (cost_.count() > 0 && (counter + 1) % countsPerClockCheck == 0) {
      busyWaitUntil(paidUntil(start, counter + 1, cost_));
    }
  }
  busyWaitUntil(paidUntil(start, counter, cost_));
  return counter;
}

}  // namespace quorvane::core
