// The window on a real X server: its title, fixed size and window-manager
// hints, and the frames it shows from the start (the window scenarios of the
// table every way of starting the program runs, and the order of the very
// first frames).

#include <gtest/gtest.h>

#include <thread>

#include "harness/drawing_recorder.h"
#include "harness/program_test.h"
#include "harness/x_server_session.h"
#include "tests/e2e/scenario_test.h"

namespace quorvane::e2e {
namespace {

using WindowTest = ProgramTest;

TEST_F(WindowTest, HasItsTitleAFixedInteriorAndOnlyAMovableTitledFrame) {
  EXPECT_EQ(screen_->title(), programTitle);

  const XWindowAttributes attributes = screen_->attributes();
  EXPECT_EQ(attributes.width, 264);
  EXPECT_EQ(attributes.height, 312);

  // Minimum size = maximum size: the window manager offers no resizing.
  const auto sizeHints = screen_->normalHints();
  ASSERT_TRUE(sizeHints.has_value()) << "no WM_NORMAL_HINTS";
  EXPECT_TRUE(sizeHints->flags & PMinSize);
  EXPECT_TRUE(sizeHints->flags & PMaxSize);
  EXPECT_EQ(sizeHints->min_width, 264);
  EXPECT_EQ(sizeHints->min_height, 312);
  EXPECT_EQ(sizeHints->max_width, 264);
  EXPECT_EQ(sizeHints->max_height, 312);

  // Move only; a border and a title, no buttons and no window menu.
  const auto motif = screen_->motifHints();
  ASSERT_TRUE(motif.has_value()) << "no _MOTIF_WM_HINTS";
  EXPECT_TRUE(motif->flags & MotifHints::functionsFlag);
  EXPECT_TRUE(motif->flags & MotifHints::decorationsFlag);
  EXPECT_EQ(motif->functions, MotifHints::functionMove);
  EXPECT_EQ(motif->decorations, MotifHints::decorationBorder | MotifHints::decorationTitle);

  // The window manager honoured the hints: the frame keeps the interior as it is.
  EXPECT_EQ(screen_->attributes().width, 264);
  EXPECT_EQ(screen_->attributes().height, 312);
}

using WindowScenarioTest = NativeScenarioTest;

TEST_P(WindowScenarioTest, Scenario) { run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(, WindowScenarioTest, ::testing::ValuesIn(scenarios(ScenarioKind::window)),
                         [](const auto& test) { return scenarioName(test); });

// Every image the program sends is recorded from before it starts, so even
// a frame that the next one replaces within a millisecond is seen; and what
// the screen shows is read back as well, pixel for pixel.
TEST(FrameOrderTest, ShowsFrameZeroFirstThenAdvancesForwardInTheLargeLiftSetting) {
  XServerSession::Options options;
  options.sharedMemory = false;
  XServerSession session(options);
  XConnection x(session.displayName());
  ProgramScreen screen(x);
  DrawingRecorder recorder(session.displayName());
  RunningProgram program(QUORVANE_PROGRAM, session.environment(),
                         RunningProgram::Priority::belowWatcher);
  screen.findWindow(program.process(), deadlineIn(startLimit));

  // On screen: the visible interior is exactly one frame, and frames follow.
  const std::vector<int> onScreen = screen.entrySequence(3, deadlineIn(changeLimit));
  ASSERT_EQ(onScreen.size(), 3U) << "the visible interior did not show frame after frame exactly";

  std::vector<int> drawn;
  const Deadline deadline = deadlineIn(changeLimit);
  while ((drawn = recorder.entriesDrawnInto(screen.window())).size() < 8 &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_GE(drawn.size(), 8U) << "fewer than 8 frames drawn";
  EXPECT_EQ(drawn.front(), 0) << "the first frame drawn";
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_EQ(frameSetOf(drawn[i]), 0) << "entry " << drawn[i];
    EXPECT_EQ(frameStep(drawn[i - 1], drawn[i]), 1)
        << "from entry " << drawn[i - 1] << " to " << drawn[i];
  }
}

}  // namespace
}  // namespace quorvane::e2e
