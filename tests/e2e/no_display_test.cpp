// Starting with no display to open: one line on the error output saying what
// was tried, and exit status 1; no abort, so no core file. A platform that
// needs no display server (offscreen) still starts.

#include <gtest/gtest.h>

#include <ostream>

#include "harness/program_test.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {
namespace {

struct Surroundings {
  const char* name;
  std::vector<std::string> environment;
  const char* expectedLine;
};

void PrintTo(const Surroundings& surroundings, std::ostream* out) { *out << surroundings.name; }

class NoDisplayTest : public ::testing::TestWithParam<Surroundings> {};

TEST_P(NoDisplayTest, SaysWhatWasTriedOnOneLineAndExitsWithStatusOne) {
  RunningProgram program(QUORVANE_PROGRAM, GetParam().environment,
                         RunningProgram::Priority::normal);
  const auto status = program.process().waitUntil(deadlineIn(endLimit));
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  // An end by exit, not by a signal such as SIGABRT: nothing dumps core.
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->code, 1) << status->describe();
  EXPECT_EQ(program.errorOutput(), std::string(GetParam().expectedLine) + "\n");
}

// A display number that no server holds: far above what the tests' servers take.
const std::string absentDisplay = ":987";

INSTANTIATE_TEST_SUITE_P(
    , NoDisplayTest,
    ::testing::Values(
        Surroundings{"NoDisplayNoWaylandSession",
                     {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"},
                     "quorvane: cannot open a display: DISPLAY is not set and there is no "
                     "Wayland session"},
        Surroundings{
            "DisplayWithNoServer",
            {"DISPLAY=" + absentDisplay, "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"},
            "quorvane: cannot connect to the X display :987"},
        Surroundings{"WaylandSessionWithNoCompositor",
                     {"DISPLAY", "WAYLAND_DISPLAY=wayland-quorvane-absent", "WAYLAND_SOCKET",
                      "QT_QPA_PLATFORM"},
                     "quorvane: cannot open a display: the Wayland compositor "
                     "wayland-quorvane-absent does not answer and DISPLAY is not set"},
        Surroundings{"XcbChosenByTheUserWithNoServer",
                     {"DISPLAY=" + absentDisplay, "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                      "QT_QPA_PLATFORM=xcb"},
                     "quorvane: cannot connect to the X display :987"}),
    [](const auto& param) { return std::string(param.param.name); });

// QT_QPA_PLATFORM still chooses the platform: offscreen needs no display.
TEST(UserChosenPlatformTest, OffscreenStartsWithNoDisplay) {
  RunningProgram program(
      QUORVANE_PROGRAM,
      {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM=offscreen"},
      RunningProgram::Priority::normal);
  EXPECT_FALSE(program.process().waitUntil(deadlineIn(3s)).has_value())
      << "the program ended: " << program.errorOutput();
  EXPECT_TRUE(program.errorOutput().empty()) << program.errorOutput();
}

// The X server is there: the program takes it, even with a Wayland socket
// name that leads nowhere.
TEST(XServerChoiceTest, AnUnansweredWaylandNameFallsBackToTheXServer) {
  XServerSession session;
  XConnection x(session.displayName());
  ProgramScreen screen(x);
  std::vector<std::string> environment = session.environment();
  environment.insert(environment.end(),
                     {"WAYLAND_DISPLAY=wayland-quorvane-absent", "QT_QPA_PLATFORM"});
  RunningProgram program(QUORVANE_PROGRAM, environment, RunningProgram::Priority::belowWatcher);
  screen.findWindow(program.process(), deadlineIn(startLimit));
  EXPECT_TRUE(screen.nextEntry(std::nullopt, deadlineIn(changeLimit)).has_value());
}

}  // namespace
}  // namespace quorvane::e2e
