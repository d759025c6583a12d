// Mouse control on a real X server, with real pointer and button events:
// mouse-drive mode steps one frame per vertical move, a second click puts
// the run from before back, a double-click ends the program.

#include <gtest/gtest.h>

#include <thread>

#include "harness/program_test.h"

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
  // The click and the first move reach the program in separate pumps here;
  // the test below gives them one pump.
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
  const std::vector<int> seen = screen_->entriesDuring(stillSpan);
  EXPECT_TRUE(seen.empty() || (seen.size() == 1 && seen.front() == across))
      << "a move after leaving drive mode changed the frame";
  // Still stopped, and still taking commands.
  input_->tapKey("period");
  EXPECT_EQ(frameStep(across, nextEntry(across)), 1);
}

TEST_F(MouseTest, DoubleClickEnds) {
  input_->movePointerTo(screen_->pointInBox(130, 150));
  input_->click();
  input_->click();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

}  // namespace
}  // namespace quorvane::e2e
