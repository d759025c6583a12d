/*
 * Checks that the frame table takes indexes 0 to 35 only, and that a bad index or an entry not yet
 * stored raises RunTimeError, on direct calls and within a pass of the loop.
 */
#include <gtest/gtest.h>

#include "core/frame_table.h"
#include "core/run_time_error.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

TEST(FrameTable, RefusesEveryIndexOutsideTheTable) {
  core::FrameTable frames;
  const core::Picture picture(1);
  for (std::int32_t index : {-1, 36, 40, -32768, 65535}) {
    EXPECT_THROW(frames.store(index, picture), core::RunTimeError) << index;
    EXPECT_THROW((void)frames.at(index), core::RunTimeError) << index;
  }
  frames.store(35, picture);
  EXPECT_EQ(frames.at(35), picture);
}

TEST(FrameTable, AnEmptyEntryIsAnErrorNotANullPicture) {
  core::FrameTable frames;
  EXPECT_THROW((void)frames.at(0), core::RunTimeError);
}

TEST(FrameTable, APassWithAFrameIndexOutsideTheTableEndsWithAnError) {
  FakeViewer viewer;
  viewer.loop.startUp();
  viewer.state.hl = 2;  // no lift setting of the program's own gives this
  try {
    // Start-up leaves the frame index at 0 and n at 1, so this pass moves to frame 1 and asks for
    // entry 1 + 18 * 2 = 37.
    viewer.loop.runPass();
    FAIL() << "the pass showed entry " << viewer.window.lastShownEntry();
  } catch (const core::RunTimeError& error) {
    EXPECT_NE(std::string(error.what()).find("37"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace quorvane::testing
