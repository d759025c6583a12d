#include "tests/e2e/scenarios.h"

#include <vector>

#include "harness/processor_time_watch.h"
#include "harness/test_limits.h"

namespace quorvane::e2e {

namespace {

// From the start the frames of the large lift setting follow each other
// forward, each capture exactly one of the 36.
void runsForwardThroughTheLargeLiftSetting(ScenarioDriver& test, const CommandKeys& /*keys*/) {
  const std::vector<int> entries = test.screen().entrySequence(5, deadlineIn(changeLimit));
  ASSERT_EQ(entries.size(), 5U) << "the visible interior did not show frame after frame exactly";
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_EQ(frameSetOf(entries[i]), 0) << "entry " << entries[i];
    const int step = frameStep(entries[i - 1], entries[i]);
    // One frame per pass; a busy screen may skip one between two looks.
    EXPECT_GE(step, 1) << "from entry " << entries[i - 1] << " to " << entries[i];
    EXPECT_LE(step, 3) << "from entry " << entries[i - 1] << " to " << entries[i];
  }
}

void stopHoldsTheFrameAndStepsMoveOneFrameEachWay(ScenarioDriver& test, const CommandKeys& keys) {
  test.input().tapKey(keys.stop);
  const int stopped = test.settledEntry();
  ASSERT_GE(stopped, 0);
  EXPECT_EQ(frameSetOf(stopped), 0);

  test.input().tapKey(keys.stepForward);
  const int forward = test.nextEntry(stopped);
  EXPECT_EQ(frameStep(stopped, forward), 1);
  EXPECT_EQ(test.settledEntry(), forward) << "a step moves one frame and stops";

  test.input().tapKey(keys.stepBack);
  EXPECT_EQ(test.nextEntry(forward), stopped);
  EXPECT_EQ(test.settledEntry(), stopped);
}

// Watches a run that started from a stop at `from` and checks that every
// frame change goes the given way, in the lift setting of `from`.
void expectRun(ScenarioDriver& test, int direction, int from) {
  const std::vector<int> entries = test.screen().entrySequence(6, deadlineIn(changeLimit));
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

void minusRunsBackwardAndPlusForward(ScenarioDriver& test, const CommandKeys& keys) {
  test.input().tapKey(keys.stop);
  const int stopped = test.settledEntry();
  ASSERT_GE(stopped, 0);
  test.input().tapKey(keys.runBackward);
  expectRun(test, -1, stopped);

  test.input().tapKey(keys.stop);
  const int stoppedAgain = test.settledEntry();
  ASSERT_GE(stoppedAgain, 0);
  test.input().tapKey(keys.runForward);
  expectRun(test, +1, stoppedAgain);
}

void commaRunsForwardLikePlus(ScenarioDriver& test, const CommandKeys& keys) {
  test.input().tapKey(keys.stop);
  const int stopped = test.settledEntry();
  ASSERT_GE(stopped, 0);
  test.input().tapKey("comma");
  expectRun(test, +1, stopped);
}

void spaceShowsTheSameFrameOfTheOtherLiftSetting(ScenarioDriver& test, const CommandKeys& keys) {
  test.input().tapKey(keys.stop);
  const int stopped = test.settledEntry();
  ASSERT_GE(stopped, 0);
  ASSERT_EQ(frameSetOf(stopped), 0);

  test.input().tapKey("space");
  EXPECT_EQ(test.nextEntry(stopped), stopped + FramePictures::framesPerSet);
  EXPECT_EQ(test.settledEntry(), stopped + FramePictures::framesPerSet);

  test.input().tapKey("space");
  EXPECT_EQ(test.nextEntry(stopped + FramePictures::framesPerSet), stopped);
}

// ESC ends the program, from a run and from a stop, through the display's
// plain end: status 0, and nothing of the program left.
void expectPlainEnd(ScenarioDriver& test) {
  const ExitStatus status = test.waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
  test.expectNothingLeft();
}

void escapeEndsARunningAnimation(ScenarioDriver& test, const CommandKeys& /*keys*/) {
  ASSERT_EQ(test.screen().entrySequence(2, deadlineIn(changeLimit)).size(), 2U)
      << "the animation did not run";
  test.input().tapKey("Escape");
  expectPlainEnd(test);
}

void escapeEndsAStoppedAnimation(ScenarioDriver& test, const CommandKeys& keys) {
  test.input().tapKey(keys.stop);
  ASSERT_GE(test.settledEntry(), 0);
  test.input().tapKey("Escape");
  expectPlainEnd(test);
}

// One pointer move inside the box's interior in drive mode, then the wait
// for the one frame it steps to and for the animation to rest there.
int moveAndSettle(ScenarioDriver& test, int column, int row, int from) {
  test.movePointerInBox(column, row);
  const int moved = test.nextEntry(from);
  EXPECT_EQ(test.settledEntry(), moved) << "one move steps one frame and stops";
  return moved;
}

// Clicks, and waits until the program has taken the click: a pointer move
// the toolkit reads before it has handled the release would be taken as
// part of the click (Qt gives the release that move's position, and the
// move comes first, with the button still held). The space after the click
// switches the lift setting, which shows once the program has taken
// everything sent before it; a second space switches it back.
void clickAndLetTheProgramTakeIt(ScenarioDriver& test, int shown) {
  test.input().click();
  test.input().tapKey("space");
  const int otherSet = (shown + FramePictures::framesPerSet) % FramePictures::entryCount;
  EXPECT_EQ(test.nextEntry(shown), otherSet) << "the lift setting did not switch after the click";
  test.input().tapKey("space");
  EXPECT_EQ(test.nextEntry(otherSet), shown) << "the lift setting did not switch back";
}

// Mouse-drive mode steps one frame per vertical move, and a second click
// puts the run from before back. The second click is far from the first:
// two clicks count as a double-click only a few pixels apart.
void driveModeStepsByVerticalMovesAndASecondClickRestoresTheStop(ScenarioDriver& test,
                                                                 const CommandKeys& keys) {
  test.input().tapKey(keys.stop);
  const int stopped = test.settledEntry();
  ASSERT_GE(stopped, 0);

  // Into the box before the mode starts, so that entering the window makes
  // no move of its own in drive mode. In normal mode moves only set the pace.
  test.movePointerInBox(130, 100);
  ASSERT_EQ(test.settledEntry(), stopped);
  clickAndLetTheProgramTakeIt(test, stopped);

  // The first move compares with 0: any row is forward.
  const int first = moveAndSettle(test, 130, 110, stopped);
  EXPECT_EQ(frameStep(stopped, first), 1);
  const int down = moveAndSettle(test, 130, 200, first);
  EXPECT_EQ(frameStep(first, down), 1) << "down";
  const int up = moveAndSettle(test, 130, 120, down);
  EXPECT_EQ(frameStep(down, up), -1) << "up";
  const int across = moveAndSettle(test, 40, 120, up);
  EXPECT_EQ(frameStep(up, across), 1) << "straight across";

  clickAndLetTheProgramTakeIt(test, across);
  // Back in normal mode the run from before the mode is in force: stopped.
  // The watch lasts as long as the program's processor time takes to make
  // the span, within the limit settledEntry gives the same span: on a loaded
  // machine under Wine the span took more than 30 s.
  test.movePointerInBox(130, 250);
  const EntriesWatched seen = entriesDuringProcessorTime(test.screen(), test.programPid(),
                                                         stillSpan, deadlineIn(startLimit));
  EXPECT_TRUE(seen.spanReached) << "the program had too little processor time to show a change";
  EXPECT_TRUE(seen.entries.empty() || seen.entries == std::vector<int>{across})
      << "a move after leaving drive mode changed the frame";
  // Still stopped, and still taking commands.
  test.input().tapKey(keys.stepForward);
  EXPECT_EQ(frameStep(across, test.nextEntry(across)), 1);
}

void doubleClickEnds(ScenarioDriver& test, const CommandKeys& /*keys*/) {
  test.movePointerInBox(130, 150);
  test.input().doubleClick();
  expectPlainEnd(test);
}

}  // namespace

std::vector<Scenario> scenarios(std::optional<ScenarioKind> kind) {
  const Scenario all[] = {
      {"RunsForwardThroughTheLargeLiftSetting", ScenarioKind::window,
       runsForwardThroughTheLargeLiftSetting},
      {"StopHoldsTheFrameAndStepsMoveOneFrameEachWay", ScenarioKind::keys,
       stopHoldsTheFrameAndStepsMoveOneFrameEachWay, mainKeys},
      {"StopHoldsTheFrameAndStepsMoveOneFrameEachWay", ScenarioKind::keys,
       stopHoldsTheFrameAndStepsMoveOneFrameEachWay, keypadKeys},
      {"MinusRunsBackwardAndPlusForward", ScenarioKind::keys, minusRunsBackwardAndPlusForward,
       mainKeys},
      {"MinusRunsBackwardAndPlusForward", ScenarioKind::keys, minusRunsBackwardAndPlusForward,
       keypadKeys},
      {"CommaRunsForwardLikePlus", ScenarioKind::keys, commaRunsForwardLikePlus},
      {"SpaceShowsTheSameFrameOfTheOtherLiftSetting", ScenarioKind::keys,
       spaceShowsTheSameFrameOfTheOtherLiftSetting},
      {"EscapeEndsARunningAnimation", ScenarioKind::keys, escapeEndsARunningAnimation},
      {"EscapeEndsAStoppedAnimation", ScenarioKind::keys, escapeEndsAStoppedAnimation},
      {"DriveModeStepsByVerticalMovesAndASecondClickRestoresTheStop", ScenarioKind::mouse,
       driveModeStepsByVerticalMovesAndASecondClickRestoresTheStop},
      {"DoubleClickEnds", ScenarioKind::mouse, doubleClickEnds},
  };
  std::vector<Scenario> chosen;
  for (const Scenario& scenario : all) {
    if (!kind || scenario.kind == *kind) {
      chosen.push_back(scenario);
    }
  }
  return chosen;
}

std::string scenarioName(const Scenario& scenario) {
  const bool byKeyboardPart = scenario.run == stopHoldsTheFrameAndStepsMoveOneFrameEachWay ||
                              scenario.run == minusRunsBackwardAndPlusForward;
  return std::string(scenario.name) +
         (byKeyboardPart ? std::string("_") + scenario.keys.where : "");
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenarioName(scenario); }

}  // namespace quorvane::e2e
