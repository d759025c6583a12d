// quorvane_first_frame PROGRAM: starts PROGRAM on the X display in $DISPLAY,
// in the home and XDG folders this command was given (not a scratch home of
// its own), waits until its window shows one of the 36 frame pictures
// exactly, pixel for pixel, and ends it. Exit status 0 when the window
// showed a frame, 1 otherwise. Run it under quorvane_run_under_x.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "harness/child_process.h"
#include "harness/program_screen.h"
#include "harness/x_connection.h"

int main(int argc, char** argv) {
  using namespace quorvane::e2e;
  using namespace std::chrono_literals;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) {
    std::fprintf(stderr, "quorvane_first_frame: no DISPLAY; run it under quorvane_run_under_x\n");
    return 2;
  }
  constexpr auto limit = 120s;
  CaptureFile errors;
  try {
    XConnection x(display);
    ProgramScreen screen(x);
    SpawnOptions options;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
      if (const char* value = std::getenv(name)) {
        options.environment.push_back(std::string(name) + "=" + value);
      }
    }
    options.stderrFd = errors.fd();
    ChildProcess program({argv[1]}, options);
    screen.findWindow(program, deadlineIn(limit));
    const std::optional<int> entry = screen.nextEntry(std::nullopt, deadlineIn(limit));
    program.stop();
    if (!entry) {
      std::fprintf(stderr, "the window showed no frame picture exactly\n%s", errors.text().c_str());
      return 1;
    }
    std::printf("the window showed frame-table entry %d exactly\n", *entry);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorvane_first_frame: %s\n%s", error.what(), errors.text().c_str());
    return 1;
  }
}
