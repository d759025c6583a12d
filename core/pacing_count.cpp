#include "core/pacing_count.h"

#include <variant>

namespace quorvane::core {

namespace {

// True while the counter has not passed the limit. A 64-bit counter holds
// every whole number up to the largest 32-bit `k`; a real `k` is compared at
// double precision, which is exact for every counter this loop can reach.
bool withinLimit(std::int64_t counter, const PaceLimit& limit) {
  return std::visit(
      [counter](auto value) {
        using Value = decltype(value);
        if constexpr (std::is_same_v<Value, float>) {
          return static_cast<double>(counter) <= static_cast<double>(value);
        } else {
          return counter <= static_cast<std::int64_t>(value);
        }
      },
      limit);
}

void busyWaitUntil(std::chrono::steady_clock::time_point deadline) {
  while (std::chrono::steady_clock::now() < deadline) {
  }
}

// How many counts run between two looks at the clock.
constexpr std::int64_t countsPerClockCheck = 256;

}  // namespace

PacingCount::PacingCount(std::chrono::nanoseconds costOfOneCount) : cost_(costOfOneCount) {}

std::int64_t PacingCount::countsFor(const PaceLimit& limit) {
  return std::visit(
      [](auto value) -> std::int64_t {
        using Value = decltype(value);
        if constexpr (std::is_same_v<Value, float>) {
          if (!(value >= 0.0F)) {
            return 0;  // negative (or not a number): the count is empty
          }
          return static_cast<std::int64_t>(value) + 1;
        } else {
          return value < 0 ? 0 : static_cast<std::int64_t>(value) + 1;
        }
      },
      limit);
}

std::int64_t PacingCount::run(const PaceLimit& limit) {
  const auto start = std::chrono::steady_clock::now();
  std::int64_t made = 0;
  for (std::int64_t counter = 0; withinLimit(counter, limit); ++counter) {
    counter_ = counter;
    ++made;
    if (cost_.count() > 0 && made % countsPerClockCheck == 0) {
      busyWaitUntil(start + made * cost_);
    }
  }
  if (cost_.count() > 0) {
    busyWaitUntil(start + made * cost_);
  }
  return made;
}

}  // namespace quorvane::core
