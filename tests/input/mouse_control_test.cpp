/*
 * Checks how pointer moves and clicks change the animation state. In normal mode a move turns the
 * position into a pacing count, x times 70 times y, and stores it in k. A click enters drive mode,
 * where a move sets n by comparing its Y with the Y kept in yyy, and the next click leaves it and
 * puts the saved run back. The tests set the state by hand and call the handlers directly, without
 * the loop, so they see just what the handlers store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "core/run_time_error.h"
#include "input/mouse_control.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

// User units of the display box's interior: one column and one row.
constexpr float columnWidth = 14.882792F / 260.0F;
// This is exactly 0.0390625, so whole multiples such as 10 and 9 rows carry no rounding.
constexpr float rowHeight = 29.84375F / 764.0F;

struct PaceCase {
  const char* where;
  float x;
  float y;
  float k;  // expected pacing count, compared exactly
};

std::ostream& operator<<(std::ostream& out, const PaceCase& c) { return out << c.where; }

// The expected count for inputs without a handy exact result: both products in double, then one
// rounding to single. For -2 and 3 it gives -2 * 70 * 3 = -420.
float reference(float x, float y) {
  return static_cast<float>(static_cast<double>(x) * 70.0 * static_cast<double>(y));
}

class PaceFromPointer : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceFromPointer, SetsKAsARealInNormalMode) {
  const PaceCase& c = GetParam();
  core::AnimationState state;
  // Starts k as an integer, so finding a float afterwards proves that the move stored a real and
  // did not keep the old alternative.
  state.k = std::int32_t{1000000};
  state.n = 1;
  core::AnimationState expected = state;
  expected.k = c.k;

  input::MouseMove(state, c.x, c.y);
  ASSERT_TRUE(std::holds_alternative<float>(state.k));
  EXPECT_EQ(std::get<float>(state.k), c.k);
  EXPECT_EQ(state, expected);  // nothing but the pace changes
}

// Negative positions are neither clamped nor refused. The last case gives about -2.1e38, still
// inside the range of a single, whose limit is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Positions, PaceFromPointer,
    ::testing::Values(PaceCase{"left edge", 0.0F, 7.0F, 0.0F},
                      PaceCase{"top edge", 9.0F, 0.0F, 0.0F},
                      PaceCase{"last visible pixel", 259 * columnWidth, 309 * rowHeight,
                               reference(259 * columnWidth, 309 * rowHeight)},
                      PaceCase{"one negative coordinate", -2.0F, 3.0F, -420.0F},
                      PaceCase{"two negative coordinates", -2.0F, -3.0F, 420.0F},
                      PaceCase{"far right and down", 400.0F, 300.0F, 8400000.0F},
                      PaceCase{"huge, still a single", 1e36F, -3.0F, reference(1e36F, -3.0F)}));

TEST(PaceFromPointer, TheLastVisiblePixelGivesAbout12526) {
  const float k = input::paceFromPointer(259 * columnWidth, 309 * rowHeight);
  EXPECT_NEAR(k, 12526.0F, 1.0F);
  // The whole box, most of it below the window, would give about 31091.
  EXPECT_NEAR(input::paceFromPointer(14.882792F, 29.84375F), 31091.0F, 1.0F);
}

TEST(PaceFromPointer, WorksAtDoublePrecisionBeforeRoundingToSingle) {
  // Column 1, row 1: rounding to single after each product would give 0.156519741.
  const float x = 1 * columnWidth;
  const float y = 1 * rowHeight;
  EXPECT_EQ(input::paceFromPointer(x, y), 0.156519756F);
  EXPECT_NE(input::paceFromPointer(x, y), (x * 70.0F) * y);
}

// The finite cases stay finite in double and overflow when rounded to single: the largest single
// times 70/69 is just 1.4 percent too big. Infinity times 2 and a quiet NaN raise no IEEE
// exception flag, so flags alone would not reveal them.
TEST(PaceFromPointer, AFloatingPointFaultIsARunTimeErrorAndStoresNothing) {
  constexpr float huge = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  struct Fault {
    const char* what;
    float x;
    float y;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Fault& f :
       {Fault{"overflow", huge, 2.0F}, Fault{"overflow of two large", 1e20F, 1e20F},
        Fault{"overflow in the rounding to single", huge, 1.0F / 69.0F},
        Fault{"infinity times zero", inf, 0.0F}, Fault{"infinite X", inf, 2.0F},
        Fault{"minus infinite X", -inf, 2.0F}, Fault{"infinite Y", 2.0F, inf},
        Fault{"minus infinite Y", 2.0F, -inf}, Fault{"not a number", nan, 2.0F}}) {
    core::AnimationState state;
    state.k = std::int32_t{80000};
    EXPECT_THROW(input::MouseMove(state, f.x, f.y), core::RunTimeError) << f.what;
    // The old count survives, so the product must be checked before k is written.
    EXPECT_EQ(state.k, core::PaceLimit{std::int32_t{80000}}) << f.what;
  }
}

// Samples the whole box, including the rows below the window; the steps of 7 and 11 reach column
// 259 and row 759.
TEST(PaceFromPointer, NoPositionTheBoxReportsFaults) {
  for (float c = 0; c < 260; c += 7) {
    for (float r = 0; r < 764; r += 11) {
      EXPECT_NO_THROW((void)input::paceFromPointer(c * columnWidth, r * rowHeight));
    }
  }
}

// yyy is the Y left by the former move, y the Y of the new one, and n the value expected in the
// state.
struct DriveCase {
  const char* what;
  float yyy;
  float y;
  std::int16_t n;
};

std::ostream& operator<<(std::ostream& out, const DriveCase& c) { return out << c.what; }

class DriveMove : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveMove, StepsByTheVerticalDirection) {
  const DriveCase& c = GetParam();
  core::AnimationState state;
  state.nm = 1;
  state.n = 1;
  state.mm = 1;
  // A real here, so the integer 80000 expected below shows that a drive move replaces the pace
  // whatever X is.
  state.k = 0.5F;
  state.yyy = c.yyy;

  input::MouseMove(state, 123.0F, c.y);
  EXPECT_EQ(state.n, c.n);
  EXPECT_EQ(state.yyy, c.y);
  EXPECT_EQ(state.k, core::PaceLimit{std::int32_t{80000}});
  EXPECT_EQ(state.mm, 1);  // the run flags wait for the loop
}

// Only a Y smaller than the last one gives -2; an equal Y counts as forward. The comparison is
// signed, so going from -1 to -2 is up.
INSTANTIATE_TEST_SUITE_P(
    Moves, DriveMove,
    ::testing::Values(DriveCase{"down", 1.0F, 1.5F, 2}, DriveCase{"up", 1.5F, 1.0F, -2},
                      DriveCase{"straight across", 4.25F, 4.25F, 2},
                      DriveCase{"first move, Y 0", 0.0F, 0.0F, 2},
                      DriveCase{"up by one row", 10 * rowHeight, 9 * rowHeight, -2},
                      DriveCase{"negative Y below the last", -1.0F, -2.0F, -2},
                      DriveCase{"negative Y above the last", -2.0F, -1.0F, 2}));

TEST(Click, SavesTheRunOnEntryAndPutsItBackOnLeaving) {
  core::AnimationState state;
  state.n = 1;
  // m and mm differ, so saving or restoring them crosswise would be noticed.
  state.m = 1;
  state.mm = 0;
  state.k = 10.0F;
  state.l = 7;

  input::Click(state);
  EXPECT_EQ(state.nm, 1);
  EXPECT_EQ(state.n1, 1);
  EXPECT_EQ(state.m1, 1);
  EXPECT_EQ(state.mm1, 0);
  EXPECT_EQ(state.n, 1);  // entering does not touch the run
  EXPECT_EQ(state.k, core::PaceLimit{10.0F});

  // Inside drive mode the run changes (a move, a key, the loop).
  input::MouseMove(state, 1.0F, 2.0F);
  state.n = 0;
  state.m = 0;
  state.hl = 1;

  input::Click(state);
  EXPECT_EQ(state.nm, 0);
  EXPECT_EQ(state.n, 1);
  EXPECT_EQ(state.m, 1);
  EXPECT_EQ(state.mm, 0);
  EXPECT_EQ(state.hl, 1);                                    // the lift setting stays
  EXPECT_EQ(state.k, core::PaceLimit{std::int32_t{80000}});  // until the next move
  EXPECT_EQ(state.yyy, 2.0F);
  EXPECT_EQ(state.l, 7);
}

// The move to 1 in normal mode leaves yyy at 6, and entering again does not reset it. The move to
// 5 is therefore up from 6; compared with 1 or 0 it would have been down.
TEST(Click, ASecondEntryComparesWithTheLastYOfTheFormerDriveMode) {
  core::AnimationState state;
  input::Click(state);
  input::MouseMove(state, 0.0F, 6.0F);
  input::Click(state);
  input::MouseMove(state, 0.0F, 1.0F);  // normal mode: pace only
  EXPECT_EQ(state.yyy, 6.0F);
  input::Click(state);
  input::MouseMove(state, 0.0F, 5.0F);
  EXPECT_EQ(state.n, core::command::stopOrStepBack);
}

// DblClick is given no state, so the mode cannot matter to it.
TEST(DblClick, EndsTheProgram) {
  FakeWindow window;
  EXPECT_THROW(input::DblClick(window), ProgramEnded);
}

}  // namespace
}  // namespace quorvane::testing
