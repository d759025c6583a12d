/*
 * Turns a pass's pacing count into milliseconds and keeps the time at which the next pass is due.
 */
#include "web/pass_schedule.h"

#include <chrono>

#include "core/pacing_count.h"

namespace quorvane::web {

double PassSchedule::countTime(const core::PaceLimit& k) {
  using Milliseconds = std::chrono::duration<double, std::milli>;
  const Milliseconds oneCount = core::PacingCount::defaultCostOfOneCount;
  return static_cast<double>(core::PacingCount::countsFor(k)) * oneCount.count();
}

void PassSchedule::passRan(double now, double wait) {
  // With dueAt_ 100 and wait 100, a pass at 116 makes the next due at 200, not 216.
  if (dueAt_ && now - *dueAt_ <= wait) {
    *dueAt_ += wait;
  } else {
    dueAt_ = now + wait;
  }
}

}  // namespace quorvane::web
