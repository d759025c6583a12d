// Starting where no display can be opened: one line on the error output
// saying what was tried and why it failed, and exit status 1; no abort, so
// no core file. Where a display is there, however the program was pointed at
// it, it shows its frames. (A compositor lost while the program runs is the
// Wayland suite's case, on every compositor.)

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "harness/compositor_pointer.h"
#include "harness/compositor_session.h"
#include "harness/failure_evidence.h"
#include "harness/program_test.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {
namespace {

// What every case removes from the test's own environment, so that only the
// variables a case names point the program anywhere.
const std::vector<std::string> noWindowSystem = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                                 "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};

std::vector<std::string> without(std::vector<std::string> changes) {
  std::vector<std::string> environment = noWindowSystem;
  environment.insert(environment.end(), changes.begin(), changes.end());
  return environment;
}

// A display number that no server holds: far above what the tests' servers take.
const std::string absentDisplay = ":987";
const std::string absentCompositor = "wayland-quorvane-absent";

struct Surroundings {
  const char* name;
  std::vector<std::string> environment;
  // After "quorvane: cannot open a display: "; "@RUNTIME@" stands for the
  // runtime directory the case runs with.
  const char* reason;
};

void PrintTo(const Surroundings& surroundings, std::ostream* out) { *out << surroundings.name; }

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), value);
    at += value.size();
  }
  return text;
}

class NoDisplayTest : public ::testing::TestWithParam<Surroundings> {};

TEST_P(NoDisplayTest, SaysWhatWasTriedOnOneLineAndExitsWithStatusOne) {
  TemporaryDirectory runtimeDir("quorvane-no-display-runtime-");
  std::vector<std::string> environment = GetParam().environment;
  // A runtime directory of the case's own, unless the case removes it.
  if (std::find(environment.begin(), environment.end(), "XDG_RUNTIME_DIR") == environment.end()) {
    environment.push_back("XDG_RUNTIME_DIR=" + runtimeDir.path());
  }
  RunningProgram program(QUORVANE_PROGRAM, environment, RunningProgram::Priority::normal);
  const auto status = program.process().waitUntil(deadlineIn(endLimit));
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  // An end by exit, not by a signal such as SIGABRT: nothing dumps core.
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->code, 1) << status->describe();
  EXPECT_EQ(program.errorOutput(), "quorvane: cannot open a display: " +
                                       replaced(GetParam().reason, "@RUNTIME@", runtimeDir.path()) +
                                       "\n");
}

INSTANTIATE_TEST_SUITE_P(
    , NoDisplayTest,
    ::testing::Values(
        // Qt looks for Wayland only where WAYLAND_DISPLAY or the session type
        // says so.
        Surroundings{"NoDisplayNoWayland", without({}), "no X display (DISPLAY is not set)"},
        Surroundings{"DisplayWithNoServer", without({"DISPLAY=" + absentDisplay}),
                     "the X display :987 does not answer"},
        Surroundings{"WaylandDisplayWithNoCompositor",
                     without({"WAYLAND_DISPLAY=" + absentCompositor}),
                     "no Wayland compositor at @RUNTIME@/wayland-quorvane-absent (No such file "
                     "or directory); no X display (DISPLAY is not set)"},
        // libwayland says so itself too, on a line of its own that the
        // program keeps from the error output.
        Surroundings{"WaylandDisplayWithNoRuntimeDirectory",
                     without({"WAYLAND_DISPLAY=" + absentCompositor, "XDG_RUNTIME_DIR"}),
                     "no Wayland compositor: XDG_RUNTIME_DIR, where its socket "
                     "wayland-quorvane-absent would lie, is not set; no X display (DISPLAY is not "
                     "set)"},
        Surroundings{"WaylandSessionWithNoCompositorThenNoXServer",
                     without({"XDG_SESSION_TYPE=wayland", "DISPLAY=" + absentDisplay}),
                     "no Wayland compositor at @RUNTIME@/wayland-0 (No such file or directory); "
                     "the X display :987 does not answer"},
        Surroundings{"UpperCaseXcb", without({"QT_QPA_PLATFORM=XCB"}),
                     "no X display (DISPLAY is not set)"},
        Surroundings{
            "MixedCaseListWithOptions",
            without({"QT_QPA_PLATFORM=Wayland:dummy=1;XCB", "WAYLAND_DISPLAY=" + absentCompositor}),
            "no Wayland compositor at @RUNTIME@/wayland-quorvane-absent (No such file "
            "or directory); no X display (DISPLAY is not set)"},
        Surroundings{"APlatformQtDoesNotHave", without({"QT_QPA_PLATFORM=bogus"}),
                     "Qt has no platform plugin \"bogus\""},
        Surroundings{"AnEmptyList", without({"QT_QPA_PLATFORM=;"}),
                     "QT_QPA_PLATFORM=\";\" names no platform"}),
    [](const auto& param) { return std::string(param.param.name); });

// QT_QPA_PLATFORM still chooses the platform: offscreen needs no display.
TEST(UserChosenPlatformTest, OffscreenStartsWithNoDisplay) {
  RunningProgram program(QUORVANE_PROGRAM, without({"QT_QPA_PLATFORM=offscreen"}),
                         RunningProgram::Priority::normal);
  EXPECT_FALSE(program.process().waitUntil(deadlineIn(3s)).has_value())
      << "the program ended: " << program.errorOutput();
  EXPECT_TRUE(program.errorOutput().empty()) << program.errorOutput();
}

// A platform that failed before the one that started goes unmentioned; what
// else was said on the way, by the libraries under Qt, still shows: here the
// Wayland client library's word on the missing runtime folder.
TEST(UserChosenPlatformTest, AfterAFailedPlatformOnlyTheOtherMessagesShow) {
  RunningProgram program(QUORVANE_PROGRAM,
                         without({"QT_QPA_PLATFORM=wayland;offscreen",
                                  "WAYLAND_DISPLAY=" + absentCompositor, "XDG_RUNTIME_DIR"}),
                         RunningProgram::Priority::normal);
  EXPECT_FALSE(program.process().waitUntil(deadlineIn(3s)).has_value())
      << "the program ended: " << program.errorOutput();
  const std::string said = program.errorOutput();
  EXPECT_NE(said.find("XDG_RUNTIME_DIR is invalid or not set"), std::string::npos) << said;
  EXPECT_EQ(said.find("wl_display"), std::string::npos) << said;
  EXPECT_EQ(said.find("Qt platform plugin"), std::string::npos) << said;
}

// The X server is there: the program takes it, even with a Wayland socket
// name that leads nowhere, and says nothing of the Wayland attempt.
TEST(XServerChoiceTest, AnUnansweredWaylandNameFallsBackToTheXServer) {
  XServerSession session;
  XConnection x(session.displayName());
  ProgramScreen screen(x);
  std::vector<std::string> environment = session.environment();
  environment.insert(environment.end(), {"WAYLAND_DISPLAY=" + absentCompositor, "QT_QPA_PLATFORM",
                                         "XDG_SESSION_TYPE"});
  RunningProgram program(QUORVANE_PROGRAM, environment, RunningProgram::Priority::belowWatcher);
  screen.findWindow(program.process(), deadlineIn(startLimit));
  EXPECT_TRUE(screen.nextEntry(std::nullopt, deadlineIn(changeLimit)).has_value())
      << "no frame picture on the X server";
  EXPECT_TRUE(program.process().running());
  EXPECT_TRUE(program.errorOutput().empty()) << program.errorOutput();
}

// The value a client gets for `name` from CompositorSession::clientEnvironment:
// its last entry of that name, which stands over the X session's own.
std::string clientValue(const CompositorSession& weston, const std::string& name) {
  const std::vector<std::string> environment = weston.clientEnvironment();
  for (auto entry = environment.rbegin(); entry != environment.rend(); ++entry) {
    if (entry->starts_with(name + "=")) {
      return entry->substr(name.size() + 1);
    }
  }
  throw std::runtime_error("weston's client environment has no " + name);
}

// Cases where the program must reach weston: each shows its frames on
// weston's output, and none makes a window on the X server that weston
// itself runs on.
class WaylandChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    weston_ = std::make_unique<CompositorSession>(Compositor::weston);
    x_ = std::make_unique<XConnection>(weston_->xDisplayName());
    input_ = std::make_unique<XTestInput>(*x_);
    output_ = std::make_unique<ProgramScreen>(*x_);
    output_->watchWindow(weston_->outputWindow());
    // Into weston's output, which takes the X server's input.
    ASSERT_TRUE(
        placeCompositorPointer(*weston_, *input_, *output_, pointerCorner, deadlineIn(changeLimit)))
        << "weston's cursor did not come to the output's corner";
  }

  void TearDown() override {
    if (HasFailure() && output_ && program_) {
      saveFailureEvidence(currentTestFileStem(),
                          {output_.get(), program_->pid(), errors_.text(), weston_.get(), {}});
    }
    if (HasFailure()) {
      std::cerr << "the program's error output:\n"
                << errors_.text() << "weston's log:\n"
                << (weston_ ? weston_->log() : std::string("(gone)")) << '\n';
    }
    if (program_) {
      program_->stop();
    }
    program_.reset();
    output_.reset();
    input_.reset();
    x_.reset();
  }

  void start(std::vector<std::string> environment, int extraFd = -1) {
    SpawnOptions spawn;
    spawn.environment = std::move(environment);
    spawn.environment.push_back("XDG_RUNTIME_DIR=" + clientValue(*weston_, "XDG_RUNTIME_DIR"));
    spawn.stderrFd = errors_.fd();
    spawn.extraFd = extraFd;
    spawn.ownProcessGroup = true;
    spawn.niceness = 10;
    program_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUORVANE_PROGRAM}, spawn);
  }

  // Waits for a frame on weston's output and a next one after it; then ESC
  // ends the program with status 0 and nothing said.
  void expectFramesOnWestonAndNoXWindow() {
    ASSERT_TRUE(output_->waitForPicture(*program_, deadlineIn(startLimit),
                                        [&] { return output_->locateInterior(); }))
        << (program_->running() ? "no frame picture appeared on weston's output"
                                : "the program ended: " + errors_.text());
    const auto first = output_->shownEntry();
    EXPECT_TRUE(output_->nextEntry(first, deadlineIn(changeLimit)).has_value())
        << "the picture on weston's output did not move on";

    // By now an X window of the program's would long be mapped.
    ProgramScreen xWindows(*x_);
    EXPECT_THROW(xWindows.findWindow(*program_, deadlineIn(1s), programTitle,
                                     ProgramScreen::Management::none),
                 std::runtime_error)
        << "the program made an X11 window";

    input_->tapKey("Escape");
    const auto status = program_->waitUntil(deadlineIn(endLimit));
    ASSERT_TRUE(status.has_value()) << "ESC did not end the program";
    EXPECT_TRUE(status->isSuccess()) << status->describe();
    EXPECT_TRUE(errors_.text().empty()) << errors_.text();
  }

  std::unique_ptr<CompositorSession> weston_;
  std::unique_ptr<XConnection> x_;
  std::unique_ptr<XTestInput> input_;
  std::unique_ptr<ProgramScreen> output_;
  CaptureFile errors_;
  std::unique_ptr<ChildProcess> program_;
};

// As a compositor or a launcher starts a client: a socket already connected,
// its number in WAYLAND_SOCKET, and no WAYLAND_DISPLAY.
TEST_F(WaylandChoiceTest, AConnectedSocketHandedOverInWaylandSocket) {
  const std::string path =
      clientValue(*weston_, "XDG_RUNTIME_DIR") + "/" + clientValue(*weston_, "WAYLAND_DISPLAY");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socketFd, 0);
  ASSERT_EQ(::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
      << path;
  start(without({"WAYLAND_SOCKET=3"}), socketFd);
  ::close(socketFd);
  expectFramesOnWestonAndNoXWindow();
}

// Both window systems named, as in a Wayland session with Xwayland: Qt takes
// Wayland, and the live X server beside it gets no window.
TEST_F(WaylandChoiceTest, BothDisplayAndWaylandDisplaySet) {
  start(without({"DISPLAY=" + weston_->xDisplayName(),
                 "WAYLAND_DISPLAY=" + clientValue(*weston_, "WAYLAND_DISPLAY")}));
  expectFramesOnWestonAndNoXWindow();
}

}  // namespace
}  // namespace quorvane::e2e
