// Runs one command (a test binary) under a private X server with a session
// bus and a window manager:
// `quorvane_run_under_x [--window-manager NAME] COMMAND [ARGS...]`, icewm
// unless named. The command finds the manager's name in
// QUORVANE_WINDOW_MANAGER. They are torn down however the command ends; the
// command's exit status is passed on (128 + the signal if a signal ended it).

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

  // A window manager is another project's program, and now and then one
  // ends under the tests (mutter on an X error about a window that another
  // client has just destroyed). No test can pass without it, so the command
  // is stopped at once and run again, once, in a fresh session.
  constexpr int attempts = 2;
  try {
    for (int attempt = 1;; ++attempt) {
      XServerSession session(serverOptions);
      SpawnOptions options;
      options.environment = session.environment();
      options.environment.push_back("QUORVANE_WINDOW_MANAGER=" + serverOptions.windowManager);
      options.stdoutFd = 1;
      options.stderrFd = 2;
      ChildProcess command(std::vector<std::string>(argv + first, argv + argc), options);
      std::optional<ExitStatus> status;
      std::string managerEnd;
      while (!(status = command.waitUntil(deadlineIn(std::chrono::milliseconds(50))))) {
        if (stopRequested != 0) {
          status = command.stop();
        } else if (managerEnd = session.windowManagerEnd(); !managerEnd.empty()) {
          command.stop();
          break;
        }
      }
      if (managerEnd.empty()) {
        return status->exited ? status->code : 128 + status->signal;
      }
      std::fprintf(stderr, "run_under_x: the window manager ended (%s)%s\n", managerEnd.c_str(),
                   attempt < attempts ? "; running the command again in a fresh session" : "");
      if (attempt == attempts) {
        return 1;
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "run_under_x: %s\n", error.what());
    return 1;
  }
}
