// How the program ends when its surroundings end it: the X server gone,
// a signal, a close request from the window manager. Each prints how long
// the end took.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstring>

#include "harness/program_test.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {
namespace {

void printTiming(const std::string& what, Clock::duration took, const ExitStatus& status) {
  std::printf("[ timing ] %s: ended after %.1f ms, %s\n", what.c_str(),
              std::chrono::duration<double, std::milli>(took).count(), status.describe().c_str());
}

// The program running on an X server of this test's own, which it can kill.
TEST(ServerLossTest, KillingTheXServerEndsTheProgramWithAMessageAndAFailureStatus) {
  XServerSession session;
  std::unique_ptr<RunningProgram> program;
  {
    XConnection x(session.displayName());
    ProgramScreen screen(x);
    program = std::make_unique<RunningProgram>(QUORVANE_PROGRAM, session.displayName(),
                                             RunningProgram::Priority::belowWatcher);
    screen.findWindow(program->process(), deadlineIn(startLimit));
    ASSERT_TRUE(screen.entrySequence(2, deadlineIn(changeLimit)).size() == 2)
        << "the animation did not run";
  }  // our own connection goes before the server does

  const auto killedAt = Clock::now();
  session.killServer();
  const auto status = program->process().waitUntil(deadlineIn(endLimit));
  ASSERT_TRUE(status.has_value()) << "the program went on after its X server was gone";
  printTiming("X server killed", Clock::now() - killedAt, *status);

  EXPECT_FALSE(status->isSuccess()) << status->describe();
  EXPECT_FALSE(program->errorOutput().empty()) << "no message on the error output";
  std::printf("[ message ] %s", program->errorOutput().c_str());
  EXPECT_FALSE(program->groupAlive()) << "a process of the program is left behind";
}

class SignalTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsTheProgramAtOnce) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  const auto sentAt = Clock::now();
  program_->process().sendSignal(GetParam());
  const ExitStatus status = waitForEnd();
  printTiming(std::string("signal ") + sigabbrev_np(GetParam()), Clock::now() - sentAt, status);
  EXPECT_FALSE(program_->groupAlive());
}

INSTANTIATE_TEST_SUITE_P(, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

using CloseRequestTest = ProgramTest;

TEST_F(CloseRequestTest, AWindowManagerCloseRequestEndsWithStatusZero) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  const auto sentAt = Clock::now();
  screen_->requestClose();
  const ExitStatus status = waitForEnd();
  printTiming("close request", Clock::now() - sentAt, status);
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

}  // namespace
}  // namespace quorvane::e2e
