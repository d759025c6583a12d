#include <gtest/gtest.h>

#include <vector>

#include "input/key_press.h"
#include "input/mouse_control.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

// The viewer after its start-up and one pass: the start-up run at frame 1.
class CommandsThroughTheLoop : public ::testing::Test {
 protected:
  void SetUp() override { viewer.startAndRun(1); }

  void keysInNextPump(std::vector<std::int16_t> codes) {
    viewer.window.inNextPump([this, codes] {
      for (std::int16_t code : codes) {
        input::KeyPress(viewer.state, viewer.window, code);
      }
    });
  }
  void inNextPump(FakeWindow::Input input) { viewer.window.inNextPump(std::move(input)); }

  // Passes whose Delay runs the next pump; the stores take effect one pass later.
  std::vector<int> run(int passes) { return viewer.run(passes); }

  FakeViewer viewer;
};

TEST_F(CommandsThroughTheLoop, TheLastCommandKeyOfAPumpWins) {
  keysInNextPump({'+', '/'});
  EXPECT_EQ(run(3), (std::vector<int>{2, 1, 1}));  // "/" alone: one step back from the start-up run
}

TEST_F(CommandsThroughTheLoop, TheFirstStopInTheStartUpRunMovesOneFrame) {
  keysInNextPump({'*'});
  EXPECT_EQ(run(3), (std::vector<int>{2, 3, 3}));
  keysInNextPump({'+'});
  EXPECT_EQ(run(3), (std::vector<int>{3, 5, 6}));
  keysInNextPump({'.'});  // in a forward run the first stop does not move
  EXPECT_EQ(run(3), (std::vector<int>{7, 7, 7}));
}

TEST_F(CommandsThroughTheLoop, CommaAndPlusRunForwardStarAndDotStop) {
  for (auto [run_forward, stop] : {std::pair{'+', '*'}, std::pair{',', '.'}}) {
    FakeViewer other;
    other.startAndRun(1);
    other.window.inNextPump([&] { input::KeyPress(other.state, other.window, '-'); });
    other.run(2);
    other.window.inNextPump([&] { input::KeyPress(other.state, other.window, run_forward); });
    EXPECT_EQ(other.run(3), (std::vector<int>{17, 1, 2})) << run_forward;
    other.window.inNextPump([&] { input::KeyPress(other.state, other.window, stop); });
    EXPECT_EQ(other.run(3), (std::vector<int>{3, 3, 3})) << stop;
  }
}

TEST_F(CommandsThroughTheLoop, ASpaceSwitchesTheLiftSettingAndTwoLeaveIt) {
  keysInNextPump({' '});
  EXPECT_EQ(run(2), (std::vector<int>{2, 21}));
  keysInNextPump({' ', ' '});
  EXPECT_EQ(run(2), (std::vector<int>{22, 23}));
  keysInNextPump({'-', ' '});
  EXPECT_EQ(run(3), (std::vector<int>{24, 4, 3}));
}

TEST_F(CommandsThroughTheLoop, EscapeEndsFromARunAndFromAStop) {
  keysInNextPump({'+', input::escapeKeyCode, '-'});
  EXPECT_THROW(run(2), ProgramEnded);
  EXPECT_EQ(viewer.window.lastShownEntry(), 2);

  FakeViewer stopped;
  stopped.startAndRun(1);
  stopped.state.n = 0;
  stopped.window.inNextPump(
      [&] { input::KeyPress(stopped.state, stopped.window, input::escapeKeyCode); });
  EXPECT_THROW(stopped.run(2), ProgramEnded);
}

TEST_F(CommandsThroughTheLoop, DriveModeStepsByPointerMovesAndEndsWithTheFormerRun) {
  keysInNextPump({'*'});
  run(2);  // stopped at frame 3
  ASSERT_EQ(viewer.window.lastShownEntry(), 3);

  auto move = [this](float y) { return [this, y] { input::MouseMove(viewer.state, 2.0F, y); }; };
  inNextPump([this] { input::Click(viewer.state); });
  EXPECT_EQ(run(2), (std::vector<int>{3, 3}));  // entering moves nothing
  inNextPump(move(4.0F));                       // down
  EXPECT_EQ(run(2), (std::vector<int>{3, 4}));
  inNextPump(move(3.0F));  // up
  EXPECT_EQ(run(2), (std::vector<int>{4, 3}));
  inNextPump(move(3.0F));  // straight across
  EXPECT_EQ(run(2), (std::vector<int>{3, 4}));
  EXPECT_EQ(viewer.pacing.lastCounts(), 80001);

  // Many moves in one pump step once; a key inside the mode is dropped on leaving.
  inNextPump(move(5.0F));
  inNextPump(move(6.0F));
  inNextPump(move(7.0F));
  EXPECT_EQ(run(3), (std::vector<int>{4, 5, 5}));
  keysInNextPump({'+', ' '});
  EXPECT_EQ(run(2), (std::vector<int>{5, 25}));  // the key runs forward inside the mode
  inNextPump([this] { input::Click(viewer.state); });
  EXPECT_EQ(run(3), (std::vector<int>{26, 26, 26}));  // the stopped run comes back, in set 1
  EXPECT_EQ(viewer.state.nm, 0);
}

}  // namespace
}  // namespace quorvane::testing
