// How the program ends when its surroundings end it: the X server gone, a
// signal, a close request from the window manager. In each case it ends
// promptly, with the status a user or a session manager relies on, and
// leaves no process behind.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/program_test.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {
namespace {

// A signal's default action ends a process at once; a second is plenty even
// on a loaded machine.
constexpr auto signalEndLimit = 1s;

void printTiming(const std::string& what, Clock::duration took, const ExitStatus& status) {
  std::printf("[ timing ] %s: ended after %.1f ms, %s\n", what.c_str(),
              std::chrono::duration<double, std::milli>(took).count(), status.describe().c_str());
}

// The signals a process ignores, from the SigIgn mask in /proc/<pid>/status.
unsigned long long ignoredSignalsOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigIgn:", 0) == 0) {
      return std::stoull(line.substr(7), nullptr, 16);
    }
  }
  return 0;
}

// The program running on an X server of this test's own, which it can kill.
TEST(ServerLossTest, KillingTheXServerEndsTheProgramWithAMessageAndAFailureStatus) {
  XServerSession session;
  const AnimatingProgram started = startAnimating(session);
  ASSERT_TRUE(started.animating) << "the animation did not run";
  RunningProgram* const program = started.program.get();

  // A write to the dead connection must fail as an error the toolkit
  // reports, not end the program silently by SIGPIPE.
  EXPECT_NE(ignoredSignalsOf(program->pid()) & (1ULL << (SIGPIPE - 1)), 0U)
      << "the program does not ignore SIGPIPE";

  const std::string socket = "/tmp/.X11-unix/X" + session.displayName().substr(1);
  ASSERT_TRUE(std::filesystem::exists(socket)) << socket;
  const auto killedAt = Clock::now();
  session.killServer();
  // The killed server could not remove its socket; the session does, so no
  // stale socket is left for later servers and clients to stumble on.
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket << " is left behind";
  const auto status = program->process().waitUntil(deadlineIn(endLimit));
  ASSERT_TRUE(status.has_value()) << "the program went on after its X server was gone";
  printTiming("X server killed", Clock::now() - killedAt, *status);

  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  EXPECT_TRUE(program->errorOutput().starts_with("quorvane: The X11 connection broke") &&
              program->errorOutput().find('\n') == program->errorOutput().size() - 1)
      << "not one line of the broken connection under the program's name: "
      << program->errorOutput();
  std::printf("[ message ] %s", program->errorOutput().c_str());
  EXPECT_TRUE(program->groupGoneBy(deadlineIn(endLimit)))
      << "a process of the program is left behind";
}

// What a session manager or a terminal relies on: the signal ends the
// program at once, by that signal, with nothing left behind.
class SignalTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsTheProgramAtOnceByThatSignal) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  const auto sentAt = Clock::now();
  program_->process().sendSignal(GetParam());
  const auto status = program_->process().waitUntil(deadlineIn(signalEndLimit));
  ASSERT_TRUE(status.has_value()) << "still running a second after the signal";
  printTiming(std::string("signal ") + sigabbrev_np(GetParam()), Clock::now() - sentAt, *status);
  EXPECT_FALSE(status->exited) << status->describe();
  EXPECT_EQ(status->signal, GetParam()) << status->describe();
  EXPECT_TRUE(program_->groupGoneBy(deadlineIn(endLimit)))
      << "a process of the program is left behind";
}

INSTANTIATE_TEST_SUITE_P(, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

using CloseRequestTest = ProgramTest;

TEST_F(CloseRequestTest, AWindowManagerCloseRequestEndsWithStatusZero) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  const auto sentAt = Clock::now();
  screen_->requestClose();
  const ExitStatus status = waitForEnd();
  printTiming("close request", Clock::now() - sentAt, status);
  EXPECT_TRUE(status.isSuccess()) << status.describe();
  EXPECT_TRUE(program_->groupGoneBy(deadlineIn(endLimit)))
      << "a process of the program is left behind";
}

}  // namespace
}  // namespace quorvane::e2e
