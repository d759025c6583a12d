// Runs one command (a test binary) under a private X server with a session
// bus and a window manager: `quorvane_run_under_x COMMAND [ARGS...]`. They
// are torn down however the command ends; the command's exit status is
// passed on (128 + the signal if a signal ended it).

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
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);

  try {
    XServerSession session;
    SpawnOptions options;
    options.environment = session.environment();
    options.stdoutFd = 1;
    options.stderrFd = 2;
    ChildProcess command(std::vector<std::string>(argv + 1, argv + argc), options);
    std::optional<ExitStatus> status;
    while (!(status = command.waitUntil(deadlineIn(std::chrono::milliseconds(50))))) {
      if (stopRequested != 0) {
        status = command.stop();
      }
    }
    return status->exited ? status->code : 128 + status->signal;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "run_under_x: %s\n", error.what());
    return 1;
  }
}
