// The window on a real X server: its title, fixed size and window-manager
// hints, and the frames it shows from the start.

#include <gtest/gtest.h>

#include "harness/program_test.h"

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

// The screen is watched from before the program starts, and only captures
// that equal one of the 36 pictures pixel for pixel count as frames.
TEST_F(WindowTest, ShowsFrameZeroFirstThenAdvancesForwardInTheLargeLiftSetting) {
  screen_->entrySequence(8, deadlineIn(changeLimit * 2));
  const std::vector<int>& entries = screen_->entriesSeen();
  ASSERT_GE(entries.size(), 8U) << "the visible interior did not show frame after frame exactly";
  EXPECT_EQ(entries.front(), 0) << "the first picture on screen";
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_EQ(frameSetOf(entries[i]), 0) << "entry " << entries[i];
    // One frame per pass; a frame may come and go between two looks at a busy screen.
    const int step = frameStep(entries[i - 1], entries[i]);
    EXPECT_GE(step, 1) << "from entry " << entries[i - 1] << " to " << entries[i];
    EXPECT_LE(step, 3) << "from entry " << entries[i - 1] << " to " << entries[i];
  }
}

}  // namespace
}  // namespace quorvane::e2e
