#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <ostream>
#include <variant>

#include "core/pacing_count.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

using namespace std::chrono_literals;

struct CountCase {
  core::PaceLimit k;
  std::int64_t counts;
};

void PrintTo(const CountCase& c, std::ostream* out) {
  std::visit([out](auto k) { *out << "k " << k; }, c.k);
}

// The real count, at no cost per count, as Delay's pacing: it keeps how many
// counts the loop made and how many pumps had run before it started.
class CountBehindDelay : public core::Pacing {
 public:
  explicit CountBehindDelay(const FakeWindow& window) : window_(window) {}

  std::int64_t run(const core::PaceLimit& limit) override {
    pumpsBeforeCount = window_.pumps();
    counts = count_.run(limit);
    return counts;
  }

  std::int64_t counts = -1;
  int pumpsBeforeCount = -1;

 private:
  const FakeWindow& window_;
  core::PacingCount count_{std::chrono::nanoseconds{0}};
};

// More counts than a test makes through Delay; the rows beyond it check the
// figure alone.
constexpr std::int64_t mostCountsMade = 20'000'000;

class CountsPerDelay : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountsPerDelay, CountsFromZeroUpToAndIncludingK) {
  const CountCase& c = GetParam();
  EXPECT_EQ(core::PacingCount::countsFor(c.k), c.counts);
  if (c.counts > mostCountsMade) {
    return;
  }
  core::AnimationState state;
  core::FrameTable frames;
  FakeWindow window;
  CountBehindDelay pacing(window);
  core::AnimationLoop loop{state, frames, window, pacing};
  state.k = c.k;
  loop.Delay();
  EXPECT_EQ(pacing.counts, c.counts) << "counts the loop made";
  EXPECT_EQ(pacing.pumpsBeforeCount, 0);
  EXPECT_EQ(window.pumps(), 1);  // the pump runs once, after the count
}

INSTANTIATE_TEST_SUITE_P(WholeAndRealLimits, CountsPerDelay,
                         ::testing::Values(CountCase{std::int32_t{0}, 1},
                                           CountCase{std::int32_t{-1}, 0},
                                           CountCase{std::int32_t{1000000}, 1000001},
                                           CountCase{std::int32_t{80000}, 80001},
                                           CountCase{2.5F, 3}, CountCase{0.0F, 1},
                                           CountCase{0.999F, 1}, CountCase{12526.4F, 12527},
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
                      CountCase{9.3e18F, mostCounts}, CountCase{16777216.0F, 16777217}));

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
