// installed_window_check ROOT: starts ROOT/usr/bin/quorvane inside the system
// tree ROOT (through chroot) on the X display in $DISPLAY, waits until its
// window shows one of the 36 frame pictures exactly, pixel for pixel, and
// stops it. Exit status 0 when the window showed a frame, 1 otherwise.
// Run it under quorvane_run_under_x, which gives it a private X server.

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
    std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) {
    std::fprintf(stderr, "installed_window_check: no DISPLAY; run it under quorvane_run_under_x\n");
    return 2;
  }
  // Generous: the first start in a fresh system tree reads everything cold.
  constexpr auto limit = 120s;
  CaptureFile errors;
  try {
    XConnection x(display);
    ProgramScreen screen(x);
    SpawnOptions options;
    options.environment = {std::string("DISPLAY=") + display, "QT_QPA_PLATFORM=xcb"};
    options.stderrFd = errors.fd();
    options.ownProcessGroup = true;
    ChildProcess program({"chroot", argv[1], "/usr/bin/quorvane"}, options);
    screen.findWindow(program, deadlineIn(limit));
    const std::optional<int> entry = screen.nextEntry(std::nullopt, deadlineIn(limit));
    program.stop();
    if (!entry) {
      std::fprintf(stderr, "the installed viewer's window showed no frame picture exactly\n%s",
                   errors.text().c_str());
      return 1;
    }
    std::printf("the installed viewer's window shows frame-table entry %d exactly\n", *entry);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "installed_window_check: %s\n%s", error.what(), errors.text().c_str());
    return 1;
  }
}
