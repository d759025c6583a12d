// The keyboard commands on a real X server, with real key events: stop,
// single steps, runs in both directions, the lift setting and ESC, from the
// main keys and from the numeric keypad alike.

#include <gtest/gtest.h>

#include <ostream>

#include "harness/program_test.h"

namespace quorvane::e2e {
namespace {

// The keysyms that give the command characters on one part of the keyboard.
struct CommandKeys {
  const char* where;
  const char* stop;         // "*"
  const char* stepForward;  // "."
  const char* stepBack;     // "/"
  const char* runBackward;  // "-"
  const char* runForward;   // "+"
};

void PrintTo(const CommandKeys& keys, std::ostream* out) { *out << keys.where; }

class KeysTest : public ProgramTest, public ::testing::WithParamInterface<CommandKeys> {
 protected:
  // Stops the animation and returns the entry it rests on.
  int stop() {
    input_->tapKey(GetParam().stop);
    return settledEntry();
  }

  // Watches a run that started from a stop at `from` and checks that every
  // frame change goes the given way.
  void expectRun(int direction, int from) {
    const std::vector<int> entries = screen_->entrySequence(6, deadlineIn(changeLimit));
    ASSERT_EQ(entries.size(), 6U) << "the run did not go on";
    int previous = from;
    for (const int entry : entries) {
      if (entry == previous) {
        continue;
      }
      const int step = frameStep(previous, entry) * direction;
      // One frame per pass (two on the pass that takes the command); a busy
      // screen may skip one between two looks.
      EXPECT_GE(step, 1) << "from entry " << previous << " to " << entry;
      EXPECT_LE(step, 3) << "from entry " << previous << " to " << entry;
      EXPECT_EQ(frameSetOf(entry), frameSetOf(from));
      previous = entry;
    }
  }
};

TEST_P(KeysTest, StopHoldsTheFrameAndStepsMoveOneFrameEachWay) {
  const int stopped = stop();
  ASSERT_GE(stopped, 0);
  EXPECT_EQ(frameSetOf(stopped), 0);

  input_->tapKey(GetParam().stepForward);
  const int forward = nextEntry(stopped);
  EXPECT_EQ(frameStep(stopped, forward), 1);
  EXPECT_EQ(settledEntry(), forward) << "a step moves one frame and stops";

  input_->tapKey(GetParam().stepBack);
  EXPECT_EQ(nextEntry(forward), stopped);
  EXPECT_EQ(settledEntry(), stopped);
}

TEST_P(KeysTest, MinusRunsBackwardAndPlusForward) {
  const int stopped = stop();
  ASSERT_GE(stopped, 0);

  input_->tapKey(GetParam().runBackward);
  expectRun(-1, stopped);

  const int stoppedAgain = stop();
  input_->tapKey(GetParam().runForward);
  expectRun(+1, stoppedAgain);
}

INSTANTIATE_TEST_SUITE_P(, KeysTest,
                         ::testing::Values(CommandKeys{"MainKeys", "asterisk", "period", "slash",
                                                       "minus", "plus"},
                                           CommandKeys{"Keypad", "KP_Multiply", "KP_Decimal",
                                                       "KP_Divide", "KP_Subtract", "KP_Add"}),
                         [](const auto& test) { return std::string(test.param.where); });

using KeyTest = ProgramTest;

TEST_F(KeyTest, CommaRunsForwardLikePlus) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  input_->tapKey("comma");
  const std::vector<int> entries = screen_->entrySequence(4, deadlineIn(changeLimit));
  ASSERT_EQ(entries.size(), 4U);
  EXPECT_EQ(entries.front(), stopped);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_GT(frameStep(entries[i - 1], entries[i]), 0)
        << "from " << entries[i - 1] << " to " << entries[i];
  }
}

TEST_F(KeyTest, SpaceShowsTheSameFrameOfTheOtherLiftSetting) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);
  ASSERT_EQ(frameSetOf(stopped), 0);

  input_->tapKey("space");
  EXPECT_EQ(nextEntry(stopped), stopped + FramePictures::framesPerSet);
  EXPECT_EQ(settledEntry(), stopped + FramePictures::framesPerSet);

  input_->tapKey("space");
  EXPECT_EQ(nextEntry(stopped + FramePictures::framesPerSet), stopped);
}

// ESC ends the program from a run and from a stop, through the display's
// plain end: status 0 and the window gone.
TEST_F(KeyTest, EscapeEndsARunningAnimation) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  input_->tapKey("Escape");
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

TEST_F(KeyTest, EscapeEndsAStoppedAnimation) {
  input_->tapKey("asterisk");
  settledEntry();
  input_->tapKey("Escape");
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

}  // namespace
}  // namespace quorvane::e2e
