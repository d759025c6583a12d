/*
 * Checks how a pass turns the run state and a pending command into the next entry shown. The tests
 * start a viewer, set its run state, frame and set, put a command in n where they want one, run
 * passes, and compare the entries shown and the state left behind. The run flag and the command
 * share n, so a command replaces the flag and only m and mm still tell which way the run went.
 * Frames go round 0 to 17, and set hl begins at entry 18 * hl.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

struct RunState {
  const char* name;
  std::int16_t n;
  std::int16_t m;
  std::int16_t mm;
};

constexpr RunState stopped{"stopped", 0, 0, 0};
constexpr RunState forwardRun{"forward run", 1, 0, 1};
constexpr RunState backwardRun{"backward run", 1, 1, 0};
// Differs from the stopped state only in n. Once a command overwrites n the two are the same, so
// the command table gives them equal results.
constexpr RunState startUpRun{"start-up run", 1, 0, 0};

// A viewer past its start-up, put into a run state at frame `l` of set `hl`.
FakeViewer& prepare(FakeViewer& viewer, const RunState& run, std::int16_t l, std::int16_t hl = 0) {
  // Start-up has to come first: it stores its own n and hl, which would wipe out values set before
  // it.
  viewer.loop.startUp();
  viewer.state.n = run.n;
  viewer.state.m = run.m;
  viewer.state.mm = run.mm;
  viewer.state.l = l;
  viewer.state.hl = hl;
  return viewer;
}

void expectRunState(const core::AnimationState& state, const RunState& run) {
  EXPECT_EQ(state.n, run.n);
  EXPECT_EQ(state.m, run.m);
  EXPECT_EQ(state.mm, run.mm);
}

struct CommandCase {
  RunState before;
  std::int16_t command;
  std::vector<int> shown;  // entries shown by the pass that takes it and the two after
  RunState after;
};

std::ostream& operator<<(std::ostream& out, const CommandCase& c) {
  return out << "command " << c.command << " in the " << c.before.name;
}

class CommandByRunState : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandByRunState, MovesAsTheCommandTableSays) {
  const CommandCase& c = GetParam();
  FakeViewer viewer;
  prepare(viewer, c.before, 5);
  // Replaces the n that prepare set, while m and mm keep the direction. A forward run at frame 5
  // given runBackward shows 5 - 2 = 3, then 2 and 1, and ends with n 1, m 1, mm 0.
  viewer.state.n = c.command;

  EXPECT_EQ(viewer.run(3), c.shown);
  expectRunState(viewer.state, c.after);
}

using namespace core::command;

INSTANTIATE_TEST_SUITE_P(FromFrame5, CommandByRunState,
                         ::testing::Values(
                             // Run commands move two frames on the pass that takes them, then one.
                             CommandCase{stopped, runForward, {7, 8, 9}, forwardRun},
                             CommandCase{backwardRun, runForward, {7, 8, 9}, forwardRun},
                             CommandCase{startUpRun, runForward, {7, 8, 9}, forwardRun},
                             CommandCase{stopped, runBackward, {3, 2, 1}, backwardRun},
                             CommandCase{forwardRun, runBackward, {3, 2, 1}, backwardRun},
                             CommandCase{startUpRun, runBackward, {3, 2, 1}, backwardRun},
                             // A stop during a run shows the frame of the previous pass again.
                             CommandCase{forwardRun, stopOrStepBack, {5, 5, 5}, stopped},
                             CommandCase{forwardRun, stopOrStepForward, {5, 5, 5}, stopped},
                             CommandCase{backwardRun, stopOrStepBack, {5, 5, 5}, stopped},
                             CommandCase{backwardRun, stopOrStepForward, {5, 5, 5}, stopped},
                             // Stopped, or in the start-up run, the same command steps one frame.
                             CommandCase{stopped, stopOrStepBack, {4, 4, 4}, stopped},
                             CommandCase{stopped, stopOrStepForward, {6, 6, 6}, stopped},
                             CommandCase{startUpRun, stopOrStepBack, {4, 4, 4}, stopped},
                             CommandCase{startUpRun, stopOrStepForward, {6, 6, 6}, stopped}));

struct WrapCase {
  const char* what;
  RunState before;
  std::int16_t l;
  std::int16_t command;  // 0: none
  int shown;
};

std::ostream& operator<<(std::ostream& out, const WrapCase& c) { return out << c.what; }

class FrameWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(FrameWrap, StaysWithinTheFrameSet) {
  const WrapCase& c = GetParam();
  // Both sets are tried, so that a wrap that strays into the other set shows up: a forward run
  // from 17 must give entry 0 in set 0 and entry 18 in set 1.
  for (const std::int16_t hl : {std::int16_t{0}, std::int16_t{1}}) {
    FakeViewer viewer;
    prepare(viewer, c.before, c.l, hl);
    // Writing the 0 would overwrite the n of 1 that marks a run.
    if (c.command != 0) {
      viewer.state.n = c.command;
    }
    EXPECT_EQ(viewer.run(1), std::vector<int>{c.shown + 18 * hl}) << "lift setting " << hl;
  }
}

// The two-frame move wraps as well: run forward taken at 17 reaches 19, which is frame 1, and run
// backward taken at 0 reaches -2, which is frame 16.
INSTANTIATE_TEST_SUITE_P(
    BothWays, FrameWrap,
    ::testing::Values(WrapCase{"forward run from 17", forwardRun, 17, 0, 0},
                      WrapCase{"backward run from 0", backwardRun, 0, 0, 17},
                      WrapCase{"run forward taken at 16", stopped, 16, runForward, 0},
                      WrapCase{"run forward taken at 17", stopped, 17, runForward, 1},
                      WrapCase{"run backward taken at 1", stopped, 1, runBackward, 17},
                      WrapCase{"run backward taken at 0", stopped, 0, runBackward, 16},
                      WrapCase{"step back from 0", stopped, 0, stopOrStepBack, 17},
                      WrapCase{"step forward from 17", stopped, 17, stopOrStepForward, 0},
                      WrapCase{"stop a backward run at 0", backwardRun, 0, stopOrStepForward, 0}));

TEST(PassRules, WithoutACommandEachRunStateKeepsItsPace) {
  struct Case {
    RunState run;
    std::vector<int> shown;
  };
  for (const Case& c : {Case{stopped, {9, 9, 9}}, Case{forwardRun, {10, 11, 12}},
                        Case{backwardRun, {8, 7, 6}}, Case{startUpRun, {10, 11, 12}}}) {
    FakeViewer viewer;
    prepare(viewer, c.run, 9);
    EXPECT_EQ(viewer.run(3), c.shown) << c.run.name;
    expectRunState(viewer.state, c.run);
  }
}

TEST(PassRules, ASecondStopDuringARunThenSteps) {
  FakeViewer viewer;
  prepare(viewer, forwardRun, 5);
  viewer.state.n = core::command::stopOrStepForward;
  EXPECT_EQ(viewer.run(1), std::vector<int>{5});
  // The first stop ended the run, so the same command now finds the stopped state and steps from 5
  // to 6. The pass after it shows 6 again, since a command acts once.
  viewer.state.n = core::command::stopOrStepForward;
  EXPECT_EQ(viewer.run(2), (std::vector<int>{6, 6}));
}

TEST(PassRules, ALiftChangeMidRunKeepsTheFrameIndex) {
  FakeViewer viewer;
  prepare(viewer, forwardRun, 5);
  viewer.state.hl = 1;
  // The index goes on from 5 to 6 and 7, shown as 18 + 6 = 24 and 18 + 7 = 25; back in set 0 the
  // next frame is 8.
  EXPECT_EQ(viewer.run(2), (std::vector<int>{24, 25}));
  viewer.state.hl = 0;
  EXPECT_EQ(viewer.run(1), std::vector<int>{8});
}

// A window that runs the passes one at a time (the web page) calls the pass
// up to its Delay and makes the wait and the pump itself: the same rules and
// show as a whole pass, with neither the count nor the pump.
TEST(PassRules, TheFirstPartOfAPassAppliesTheCommandAndShowsButNeitherCountsNorPumps) {
  FakeViewer whole;
  FakeViewer split;
  prepare(whole, forwardRun, 5);
  prepare(split, forwardRun, 5);
  whole.state.n = split.state.n = core::command::runBackward;

  whole.loop.runPass();
  // Start-up has already pumped, so the test compares with this count rather than with 0.
  const int pumpsBefore = split.window.pumps();
  split.loop.advanceAndShow();

  EXPECT_EQ(split.window.shownEntries().back(), 3);
  EXPECT_EQ(split.window.pumps(), pumpsBefore);
  EXPECT_EQ(split.pacing.lastCounts(), -1);  // no Delay was called
  split.loop.Delay();
  EXPECT_EQ(split.state, whole.state);
  // The lists match in order too, so Delay's pump comes after the show, as in a whole pass.
  EXPECT_EQ(split.window.calls(), whole.window.calls());
}

}  // namespace
}  // namespace quorvane::testing
