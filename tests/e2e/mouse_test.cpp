// Mouse control on a real X server, with real pointer and button events:
// mouse-drive mode steps one frame per vertical move, a second click puts
// the run from before back, a double-click ends the program (the mouse
// scenarios of the table every way of starting the program runs); and a
// click made before the animation starts is not lost.

#include <gtest/gtest.h>

#include <signal.h>

#include <vector>

#include "harness/processor_time_watch.h"
#include "harness/program_test.h"
#include "harness/x_server_session.h"
#include "tests/e2e/scenario_test.h"

namespace quorvane::e2e {
namespace {

using MouseTest = NativeScenarioTest;

TEST_P(MouseTest, Scenario) { run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(, MouseTest, ::testing::ValuesIn(scenarios(ScenarioKind::mouse)),
                         [](const auto& test) { return scenarioName(test); });

// A program caught before its animation started: its window is on screen,
// and the program is held (SIGSTOP) before it has shown any frame, so that
// whatever the test sends meanwhile waits for it in its queue.
struct HeldBeforeItsStart {
  std::unique_ptr<RunningProgram> program;
  std::unique_ptr<ProgramScreen> screen;
};

// Starts the program and holds it as soon as its window is mapped. With no
// window manager nothing activates the window, and the program waits for
// that a little before it starts anyway; a test that comes too late for the
// wait (on a busy machine) finds a frame already shown, and starts the
// program afresh. nullopt if it never came in time.
std::optional<HeldBeforeItsStart> startAndHoldBeforeItsStart(const XServerSession& session,
                                                             XConnection& x) {
  constexpr int attempts = 10;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    HeldBeforeItsStart held;
    held.screen = std::make_unique<ProgramScreen>(x);
    held.program = std::make_unique<RunningProgram>(QUORVANE_PROGRAM, session.environment(),
                                                    RunningProgram::Priority::belowWatcher);
    held.screen->findWindow(held.program->process(), deadlineIn(startLimit), programTitle,
                            ProgramScreen::Management::none);
    held.program->process().sendSignal(SIGSTOP);
    // What the program sent before it was held reaches the screen: the X
    // server takes the other clients' requests in turn with each of ours.
    for (int roundTrip = 0; roundTrip < 3; ++roundTrip) {
      XSync(x.get(), False);
    }
    if (!held.screen->shownEntry()) {
      return held;
    }
    std::printf("[ note ] attempt %d: the animation had started before the program was held\n",
                attempt);
    held.program->process().sendSignal(SIGCONT);
  }
  return std::nullopt;
}

// A click made as the window appears, before the animation has started,
// still reaches the Click handler, before the start values: the loop then
// starts in mouse-drive mode, so its first pointer move over the box steps
// one frame and stops the run. The program is held while the test clicks
// and then activates the window, as a window manager would, so the click is
// waiting for it, ahead of the activation, when it goes on.
//
// Leaving drive mode proves when the click was taken. The click saved the
// run (n, mm, m) as it found it: taken before the start values, that is a
// stopped animation, which the second click puts back; had the loop taken
// it, it would have saved the start-up run, and the frames would go on
// changing after the second click.
TEST(ClickBeforeTheStartTest, LeavesMouseDriveModeOnWhenTheAnimationStarts) {
  XServerSession::Options options;
  options.withWindowManager = false;
  XServerSession session(options);
  XConnection x(session.displayName());
  XTestInput input(x);
  input.movePointerTo({1023, 767});
  auto held = startAndHoldBeforeItsStart(session, x);
  ASSERT_TRUE(held.has_value()) << "the program was never caught before its animation started";
  ProgramScreen& screen = *held->screen;
  RunningProgram& program = *held->program;
  input.movePointerTo(screen.pointInBox(130, 100));
  input.click();
  XSetInputFocus(x.get(), screen.window(), RevertToParent, CurrentTime);
  XSync(x.get(), False);
  program.process().sendSignal(SIGCONT);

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

  // Far from the first click, so not a double-click.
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
