// Mouse control on a real X server, with real pointer and button events:
// mouse-drive mode steps one frame per vertical move, a second click puts
// the run from before back, a double-click ends the program, and a click
// made before the animation starts is not lost.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "harness/processor_time_watch.h"
#include "harness/program_test.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {
namespace {

// Clicks further apart than any double-click time.
constexpr auto clickSeparation = 1500ms;

class MouseTest : public ProgramTest {
 protected:
  // One pointer move inside the display box's interior, then the wait for
  // the one frame it steps to and for the animation to rest there.
  int moveAndSettle(int column, int row, int from) {
    input_->movePointerTo(screen_->pointInBox(column, row));
    const int moved = nextEntry(from);
    EXPECT_EQ(settledEntry(), moved) << "one move steps one frame and stops";
    return moved;
  }
};

TEST_F(MouseTest, DriveModeStepsByVerticalMovesAndASecondClickRestoresTheStop) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);

  // Into the box before the mode starts, so that entering the window makes
  // no move of its own in drive mode. In normal mode moves only set the pace.
  input_->movePointerTo(screen_->pointInBox(130, 100));
  ASSERT_EQ(settledEntry(), stopped);
  input_->click();
  // Apart from the click, so that the first move reaches a later pump.
  std::this_thread::sleep_for(clickSeparation);

  // The first move compares with 0: any row is forward.
  const int first = moveAndSettle(130, 110, stopped);
  EXPECT_EQ(frameStep(stopped, first), 1);
  const int down = moveAndSettle(130, 200, first);
  EXPECT_EQ(frameStep(first, down), 1) << "down";
  const int up = moveAndSettle(130, 120, down);
  EXPECT_EQ(frameStep(down, up), -1) << "up";
  const int across = moveAndSettle(40, 120, up);
  EXPECT_EQ(frameStep(up, across), 1) << "straight across";

  std::this_thread::sleep_for(clickSeparation);
  input_->click();
  // Back in normal mode the run from before the mode is in force: stopped.
  input_->movePointerTo(screen_->pointInBox(130, 250));
  const EntriesWatched seen =
      entriesDuringProcessorTime(*screen_, program_->pid(), stillSpan, deadlineIn(changeLimit));
  EXPECT_TRUE(seen.spanReached) << "the program had too little processor time to show a change";
  EXPECT_TRUE(seen.entries.empty() || seen.entries == std::vector<int>{across})
      << "a move after leaving drive mode changed the frame";
  // Still stopped, and still taking commands.
  input_->tapKey("period");
  EXPECT_EQ(frameStep(across, nextEntry(across)), 1);
}

TEST_F(MouseTest, DoubleClickEnds) {
  input_->movePointerTo(screen_->pointInBox(130, 150));
  input_->doubleClick();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

// A click made as the window appears, before the animation has started,
// still reaches the Click handler, in one of the start-up pumps: the loop
// then starts in mouse-drive mode, so its first pointer move over the box
// steps one frame and stops the run. With no window manager nothing
// activates the window, and the program waits a moment before it starts
// anyway; the click lands in that wait and stays queued for the first pump.
//
// Leaving drive mode proves when the click was taken. The click saved the
// run (n, mm, m) as it found it: taken during the loads, before the start
// values, that is a stopped animation, which the second click puts back; had
// the loop taken it, it would have saved the start-up run, and the frames
// would go on changing after the second click.
TEST(ClickBeforeTheStartTest, LeavesMouseDriveModeOnWhenTheAnimationStarts) {
  XServerSession::Options options;
  options.withWindowManager = false;
  XServerSession session(options);
  XConnection x(session.displayName());
  XTestInput input(x);
  input.movePointerTo({1023, 767});
  ProgramScreen screen(x);
  RunningProgram program(QUORVANE_PROGRAM, session.environment(),
                         RunningProgram::Priority::belowWatcher);
  screen.findWindow(program.process(), deadlineIn(startLimit), programTitle,
                    ProgramScreen::Management::none);
  input.movePointerTo(screen.pointInBox(130, 100));
  input.click();

  // The start-up run: the first pass shows entry 1, and the run goes on
  // until the pointer moves.
  ASSERT_TRUE(screen.nextEntry(0, deadlineIn(startLimit)).has_value())
      << "the animation did not start";
  input.movePointerTo(screen.pointInBox(130, 150));
  const pid_t pid = program.pid();
  const auto stopped = screen.settledEntry(stillSpan, deadlineIn(changeLimit),
                                           [pid] { return processorTimeOf(pid); });
  ASSERT_TRUE(stopped.has_value())
      << "a pointer move did not stop the run: the click before the start was lost";

  std::this_thread::sleep_for(clickSeparation);
  input.click();
  const EntriesWatched after =
      entriesDuringProcessorTime(screen, pid, stillSpan, deadlineIn(changeLimit));
  EXPECT_TRUE(after.spanReached) << "the program had too little processor time to show a change";
  EXPECT_TRUE(after.entries.empty() || after.entries == std::vector<int>{*stopped})
      << "leaving drive mode put back a running animation: the click was taken after the start";
  EXPECT_TRUE(program.process().running()) << program.errorOutput();
}

}  // namespace
}  // namespace quorvane::e2e
