#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "harness/program_screen.h"
#include "harness/running_program.h"
#include "harness/test_limits.h"
#include "harness/x_connection.h"
#include "harness/x_server_session.h"
#include "harness/xtest_input.h"

namespace quorvane::e2e {

// The running test's full name, fit for a file name: '/' becomes '-'.
inline std::string currentTestFileStem() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) {
    return "no-test";
  }
  std::string stem = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(stem.begin(), stem.end(), '/', '-');
  return stem;
}

// The viewer started in an X session of the test's own, once its window has
// shown two frame pictures one after the other (`animating` false where they
// did not come in time). The test's own connection to the server is closed
// again on return, so that killing the server leaves only the program's
// connection to break.
struct AnimatingProgram {
  std::unique_ptr<RunningProgram> program;
  bool animating = false;
};

inline AnimatingProgram startAnimating(const XServerSession& session) {
  XConnection x(session.displayName());
  ProgramScreen screen(x);
  AnimatingProgram started;
  started.program = std::make_unique<RunningProgram>(QUORVANE_PROGRAM, session.environment(),
                                                     RunningProgram::Priority::belowWatcher);
  screen.findWindow(started.program->process(), deadlineIn(startLimit));
  started.animating = screen.entrySequence(2, deadlineIn(changeLimit)).size() == 2;
  return started;
}

// Each test starts the viewer afresh on the test binary's X server and waits
// until its window is on screen with the keyboard focus and showing a frame.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(display != nullptr && bus != nullptr) << "run under quorvane_run_under_x";
    displayName_ = display;
    session_ = {"DISPLAY=" + displayName_, std::string("DBUS_SESSION_BUS_ADDRESS=") + bus};
    x_ = std::make_unique<XConnection>(displayName_);
    input_ = std::make_unique<XTestInput>(*x_);
    // The pointer waits in a far corner, away from where windows are placed.
    input_->movePointerTo({1023, 767});
    screen_ = std::make_unique<ProgramScreen>(*x_);
    program_ = std::make_unique<RunningProgram>(QUORVANE_PROGRAM, session_,
                                                RunningProgram::Priority::belowWatcher);
    screen_->findWindow(program_->process(), deadlineIn(startLimit));
    // Some window managers now and then keep a new window from taking the
    // focus (xfwm4's focus-stealing prevention, on a loaded machine); a user
    // would then pick it in the task bar. icewm gives every new window the
    // focus, and there the keys must act with no such help.
    const char* manager = std::getenv("QUORVANE_WINDOW_MANAGER");
    const bool focusOnMap = manager == nullptr || std::string(manager) == "icewm";
    if (!focusOnMap && !screen_->waitForKeyboardFocus(deadlineIn(focusWithoutHelpLimit))) {
      std::printf(
          "[ note ] %s kept the focus from the new window: activated it as a task bar does\n",
          manager);
      screen_->requestActivation();
    }
    ASSERT_TRUE(screen_->waitForKeyboardFocus(deadlineIn(startLimit)))
        << "the window never got the keyboard focus";
    // The first pass shows entry 1: from then on the start-up loads are
    // over, and keys and clicks are no longer overwritten by the start values.
    ASSERT_TRUE(screen_->nextEntry(0, deadlineIn(startLimit)).has_value())
        << "the animation did not start";
  }

  void TearDown() override {
    if (program_ && program_->process().running()) {
      program_->process().stop();
    }
    if (HasFailure() && program_) {
      std::cerr << "program's error output:\n" << program_->errorOutput() << '\n';
    }
    screen_.reset();
  }

  // The program's end, waited for; fails the test if it does not come.
  ExitStatus waitForEnd() {
    const auto status = program_->process().waitUntil(deadlineIn(endLimit));
    if (!status) {
      ADD_FAILURE() << "the program did not end";
      return program_->process().stop();
    }
    return *status;
  }

  // Waits until the animation stands still and returns the entry it shows.
  int settledEntry() {
    const pid_t pid = program_->pid();
    const auto entry = screen_->settledEntry(stillSpan, deadlineIn(startLimit),
                                             [pid] { return processorTimeOf(pid); });
    if (!entry) {
      ADD_FAILURE() << "the animation did not come to rest";
      return -1;
    }
    return *entry;
  }

  // The first entry other than `from` to reach the screen; -1 if none came.
  int nextEntry(int from) {
    const auto entry = screen_->nextEntry(from, deadlineIn(changeLimit));
    if (!entry) {
      ADD_FAILURE() << "the screen stayed at entry " << from;
      return -1;
    }
    return *entry;
  }

  std::string displayName_;
  std::vector<std::string> session_;  // what the program finds in its environment
  std::unique_ptr<XConnection> x_;
  std::unique_ptr<XTestInput> input_;
  std::unique_ptr<ProgramScreen> screen_;
  std::unique_ptr<RunningProgram> program_;
};

}  // namespace quorvane::e2e
