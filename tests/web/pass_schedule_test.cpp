#include "web/pass_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::testing {
namespace {

using web::PassSchedule;

TEST(PassSchedule, APassLastsAsLongAsItsPacingCountAt100NanosecondsACount) {
  struct Case {
    core::PaceLimit k;
    double milliseconds;
  };
  for (const Case& c : {Case{std::int32_t{1000000}, 100.0001}, Case{std::int32_t{80000}, 8.0001},
                        Case{std::int32_t{0}, 0.0001}, Case{std::int32_t{-5}, 0.0},
                        Case{2.5F, 0.0003}, Case{-0.5F, 0.0}, Case{12526.4F, 1.2527}}) {
    EXPECT_NEAR(PassSchedule::countTime(c.k), c.milliseconds, 1e-9);
  }
}

// Frame callbacks every `period` ms for `seconds`, a pass in each that is
// due, each lasting `wait`: the callback times of the passes.
std::vector<double> passTimes(double period, double wait, double seconds) {
  PassSchedule schedule;
  std::vector<double> times;
  for (double now = 1000.0; now < 1000.0 + seconds * 1000.0; now += period) {
    if (schedule.due(now)) {
      schedule.passRan(now, wait);
      times.push_back(now);
    }
  }
  return times;
}

TEST(PassSchedule, TheStartPaceIsTenPassesASecondAtAnyRefreshRate) {
  for (const double refresh : {60.0, 75.0, 144.0}) {
    SCOPED_TRACE(refresh);
    const std::vector<double> times = passTimes(1000.0 / refresh, 100.0001, 10.0);
    EXPECT_NEAR(static_cast<double>(times.size()), 100.0, 1.0);
    for (std::size_t i = 1; i < times.size(); ++i) {
      // Never sooner than its time, and never more than a refresh late.
      const double sinceFirst = times[i] - times[0];
      EXPECT_GE(sinceFirst + 1e-6, 100.0001 * static_cast<double>(i));
      EXPECT_LT(sinceFirst, 100.0001 * static_cast<double>(i) + 1000.0 / refresh);
    }
  }
}

TEST(PassSchedule, AShortCountRunsAPassInEveryFrameCallbackAndNoMore) {
  const std::vector<double> times = passTimes(1000.0 / 60, 0.0001, 1.0);
  EXPECT_EQ(times.size(), 60U);
  EXPECT_EQ(passTimes(1000.0 / 60, 8.0001, 1.0).size(), 60U);  // mouse-drive mode's count
}

TEST(PassSchedule, APassLateByMoreThanItsWaitCountsFromThen) {
  PassSchedule schedule;
  ASSERT_TRUE(schedule.due(0));
  schedule.passRan(0, 100);
  EXPECT_FALSE(schedule.due(99.9));
  ASSERT_TRUE(schedule.due(5000));  // the page was hidden meanwhile
  schedule.passRan(5000, 100);
  EXPECT_FALSE(schedule.due(5016));  // no run of passes to catch up
  EXPECT_FALSE(schedule.due(5099));
  EXPECT_TRUE(schedule.due(5100));
}

}  // namespace
}  // namespace quorvane::testing
