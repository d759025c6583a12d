// Runs one command (a test binary) under a private X server with a session
// bus and a window manager:
// `quorvane_run_under_x [--window-manager NAME] COMMAND [ARGS...]`, icewm
// unless named. The command finds the manager's name in
// QUORVANE_WINDOW_MANAGER. They are torn down however the command ends; the
// command's exit status is passed on (128 + the signal if a signal ended it);
// if the window manager ends first, the command is stopped and the run fails
// with status 1 and the manager's log.

#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/x_server_session.h"

namespace {

volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvane::e2e;
  XServerSession::Options serverOptions;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--window-manager") {
    serverOptions.windowManager = argv[2];
    first = 3;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s [--window-manager NAME] COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  struct sigaction action = {};
  action.sa_handler = requestStop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);

  // No test can pass without the window manager, and a program that brings
  // it down must not get a second go: if it ends, the command is stopped at
  // once and the run fails, with what the manager said.
  try {
    XServerSession session(serverOptions);
    SpawnOptions options;
    options.environment = session.environment();
    options.environment.push_back("QUORVANE_WINDOW_MANAGER=" + serverOptions.windowManager);
    options.stdoutFd = 1;
    options.stderrFd = 2;
    ChildProcess command(std::vector<std::string>(argv + first, argv + argc), options);
    std::optional<ExitStatus> status;
    while (!(status = command.waitUntil(deadlineIn(std::chrono::milliseconds(50))))) {
      if (stopRequested != 0) {
        status = command.stop();
      } else if (const std::string managerEnd = session.windowManagerEnd(); !managerEnd.empty()) {
        command.stop();
        std::fprintf(stderr, "run_under_x: the window manager %s ended under the command (%s)\n",
                     serverOptions.windowManager.c_str(), managerEnd.c_str());
        return 1;
      }
    }
    return status->exited ? status->code : 128 + status->signal;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "run_under_x: %s\n", error.what());
    return 1;
  }
}
