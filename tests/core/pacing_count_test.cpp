#include <gtest/gtest.h>

#include <chrono>

#include "core/pacing_count.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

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
  EXPECT_EQ(viewer.loop.lastCountsMade(), c.counts);
  EXPECT_EQ(viewer.window.pumps(), pumpsBefore + 1);  // the pump runs after every count
}

INSTANTIATE_TEST_SUITE_P(
    WholeAndRealLimits, CountsPerDelay,
    ::testing::Values(CountCase{std::int32_t{0}, 1}, CountCase{std::int32_t{-1}, 0},
                      CountCase{std::int32_t{1000000}, 1000001},
                      CountCase{std::int32_t{80000}, 80001}, CountCase{2.5F, 3},
                      CountCase{0.0F, 1}, CountCase{0.999F, 1}, CountCase{12526.4F, 12527},
                      CountCase{-0.5F, 0}, CountCase{-31091.0F, 0}));

TEST(PacingCount, ACostPerCountKeepsTheNumberOfCounts) {
  core::PacingCount pacing(std::chrono::nanoseconds{100});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pacing.run(std::int32_t{20000}), 20001);
  // At least the busy time the counts cost; the upper side depends on the load.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds{2000});
}

}  // namespace
}  // namespace quorvane::testing
