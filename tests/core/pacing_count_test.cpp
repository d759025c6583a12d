#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "core/pacing_count.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

using namespace std::chrono_literals;

struct CountCase {
  core::PaceLimit k;
  std::int64_t counts;
};

class CountsPerDelay : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountsPerDelay, CountsFromZeroUpToAndIncludingK) {
  const CountCase& c = GetParam();
  EXPECT_EQ(core::PacingCount::countsFor(c.k), c.counts);

  FakeViewer viewer;
  viewer.state.k = c.k;
  const int pumpsBefore = viewer.window.pumps();
  viewer.loop.Delay();
  EXPECT_EQ(viewer.pacing.lastCounts(), c.counts);
  EXPECT_EQ(viewer.window.pumps(), pumpsBefore + 1);  // the pump runs after every count
}

INSTANTIATE_TEST_SUITE_P(
    WholeAndRealLimits, CountsPerDelay,
    ::testing::Values(CountCase{std::int32_t{0}, 1}, CountCase{std::int32_t{-1}, 0},
                      CountCase{std::int32_t{1000000}, 1000001},
                      CountCase{std::int32_t{80000}, 80001}, CountCase{2.5F, 3},
                      CountCase{0.0F, 1}, CountCase{0.999F, 1}, CountCase{12526.4F, 12527},
                      CountCase{-0.5F, 0}, CountCase{-31091.0F, 0}));

// Real limits at the ends of the single-precision range: not a number counts
// nothing, as a negative k does; a limit past what a 64-bit counter reaches
// asks for the most counts there are, and no more.
constexpr auto mostCounts = std::numeric_limits<std::int64_t>::max();
INSTANTIATE_TEST_SUITE_P(
    EdgesOfTheRealRange, CountsPerDelay,
    ::testing::Values(CountCase{std::numeric_limits<float>::quiet_NaN(), 0},
                      CountCase{-std::numeric_limits<float>::quiet_NaN(), 0},
                      CountCase{-std::numeric_limits<float>::infinity(), 0},
                      CountCase{std::numeric_limits<float>::infinity(), mostCounts},
                      CountCase{std::numeric_limits<float>::max(), mostCounts},
                      CountCase{9.3e18F, mostCounts},
                      CountCase{16777216.0F, 16777217}));

// The time a run of counts is paid for by, at the clock's ends: a count
// beyond the clock's range waits for ever rather than wrapping round to a
// time already past.
TEST(PacingCount, PaysForEveryCountUpToTheEndOfTheClock) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const std::chrono::nanoseconds cost{100};
  EXPECT_EQ(core::PacingCount::paidUntil(start, 1000001, cost), start + 100000100ns);
  EXPECT_EQ(core::PacingCount::paidUntil(start, 0, cost), start);
  EXPECT_EQ(core::PacingCount::paidUntil(start, mostCounts, std::chrono::nanoseconds{0}), start);
  EXPECT_EQ(core::PacingCount::paidUntil(start, mostCounts, cost), Clock::time_point::max());
  EXPECT_EQ(core::PacingCount::paidUntil(start, mostCounts / 100, cost), Clock::time_point::max());
  const auto nearTheEnd = Clock::time_point::max() - 1000ns;
  EXPECT_EQ(core::PacingCount::paidUntil(nearTheEnd, 10, cost), Clock::time_point::max());
  EXPECT_EQ(core::PacingCount::paidUntil(nearTheEnd, 11, cost), Clock::time_point::max());
  EXPECT_EQ(core::PacingCount::paidUntil(nearTheEnd, 9, cost), Clock::time_point::max() - 100ns);
}

TEST(PacingCount, ACostPerCountKeepsTheNumberOfCounts) {
  core::PacingCount pacing(std::chrono::nanoseconds{100});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pacing.run(std::int32_t{20000}), 20001);
  // At least the busy time the counts cost; the upper side depends on the load.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds{2000});
}

}  // namespace
}  // namespace quorvane::testing
