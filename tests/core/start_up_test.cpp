/*
 * Checks what start-up does and what it leaves for the first passes. It loads 36 pictures into the
 * frame table, shows the first, and pumps events between loads, so input handlers can run before
 * the loop does. The tests hook handlers to numbered pumps and then look at the state: n, k and hl
 * are stored after the loads and replace whatever was set meanwhile, while the mouse-drive fields
 * survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_time_error.h"
#include "input/key_press.h"
#include "input/mouse_control.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

TEST(StartUp, ShowsTheFirstPictureBeforeAnyPumpAndPumpsOnceAfterEachLaterLoad) {
  FakeViewer viewer;
  viewer.loop.startUp();

  std::vector<std::string> expected = {"load 1", "show 0"};
  for (int i = 2; i <= 36; ++i) {
    expected.push_back("load " + std::to_string(i));
    // The first load is followed by a show instead of a pump, so pump numbers stay one behind the
    // loads, and load 36 is followed by pump 35.
    expected.push_back("pump " + std::to_string(i - 1));
  }
  EXPECT_EQ(viewer.window.calls(), expected);
  for (int entry = 0; entry < 36; ++entry) {
    EXPECT_EQ(viewer.frames.at(entry), core::Picture(entry + 1)) << "entry " << entry;
  }
}

TEST(StartUp, StoresTheStartValues) {
  FakeViewer viewer;
  viewer.loop.startUp();

  core::AnimationState expected;
  expected.n = 1;
  expected.k = std::int32_t{1000000};
  expected.hl = 0;
  expected.updo = 1;
  EXPECT_EQ(viewer.state, expected);
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(viewer.state.k));
}

TEST(StartUp, OverwritesCommandsLiftChangesAndPaceSetDuringTheLoads) {
  FakeViewer viewer;
  viewer.window.atPump(3, [&] { input::KeyPress(viewer.state, viewer.window, '-'); });
  viewer.window.atPump(4, [&] { input::KeyPress(viewer.state, viewer.window, ' '); });
  // Mouse-drive mode is off here, so this move sets the pace to 3 * 70 * 4 = 840, which start-up
  // then replaces with 1000000.
  viewer.window.atPump(5, [&] { input::MouseMove(viewer.state, 3.0F, 4.0F); });
  viewer.loop.startUp();

  EXPECT_EQ(viewer.state.n, 1);
  EXPECT_EQ(viewer.state.hl, 0);
  EXPECT_EQ(viewer.state.k, core::PaceLimit{std::int32_t{1000000}});
  EXPECT_EQ(viewer.run(1), std::vector<int>{1});
}

TEST(StartUp, KeepsMouseDriveModeAndTheYOfItsLastMoveFromTheLoads) {
  FakeViewer viewer;
  viewer.window.atPump(2, [&] { input::KeyPress(viewer.state, viewer.window, '+'); });
  viewer.window.atPump(6, [&] { input::Click(viewer.state); });
  viewer.window.atPump(7, [&] { input::MouseMove(viewer.state, 1.0F, 5.5F); });
  viewer.loop.startUp();

  EXPECT_EQ(viewer.state.nm, 1);
  EXPECT_EQ(viewer.state.n1, core::command::runForward);  // saved by the click
  EXPECT_EQ(viewer.state.yyy, 5.5F);
  EXPECT_EQ(viewer.state.n, 1);  // the drive move's step was overwritten

  // Leaving drive mode puts back the command saved by that click.
  viewer.window.inNextPump([&] { input::Click(viewer.state); });
  viewer.run(1);  // entry 1, then the click
  // The click put runForward back in n, and the pass that takes it moves two frames, from 1 to 3.
  EXPECT_EQ(viewer.run(1), std::vector<int>{3});
  EXPECT_EQ(viewer.state.mm, 1);
}

TEST(StartUp, AnEndDuringTheLoadsStopsBeforeTheLoopStarts) {
  FakeViewer viewer;
  viewer.window.atPump(10,
                       [&] { input::KeyPress(viewer.state, viewer.window, input::escapeKeyCode); });

  EXPECT_THROW(viewer.loop.startUp(), ProgramEnded);
  EXPECT_EQ(viewer.window.pumps(), 10);
  EXPECT_EQ(viewer.window.shownEntries(), std::vector<int>{0});
  EXPECT_EQ(viewer.state.n, 0);  // the start values were never stored
}

TEST(StartUp, TheFirstPassShowsEntryOneAndEntryZeroComesBackOnThe18thPass) {
  FakeViewer viewer;
  viewer.loop.startUp();
  const std::vector<int> shown = viewer.run(19);

  std::vector<int> expected;
  for (int pass = 1; pass <= 19; ++pass) {
    expected.push_back(pass % 18);
  }
  EXPECT_EQ(shown, expected);
  // The count runs from 0 up to and including the limit, hence one more than the start pace of
  // 1000000.
  EXPECT_EQ(viewer.pacing.lastCounts(), 1000001);
}

}  // namespace
}  // namespace quorvane::testing
