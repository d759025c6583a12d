// installed_window_check ROOT: starts ROOT/usr/bin/quorvane inside the system
// tree ROOT (through chroot) on the X display in $DISPLAY, waits until its
// window shows one of the 36 frame pictures exactly, pixel for pixel, and
// stops it. Exit status 0 when the window showed a frame, 1 otherwise.
// Run it under quorvane_run_under_x, which gives it a private X server.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/first_frame_check.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  quorvane::e2e::SpawnOptions options;
  options.environment = {std::string("DISPLAY=") + (display != nullptr ? display : ""),
                         "QT_QPA_PLATFORM=xcb"};
  options.ownProcessGroup = true;
  // Generous: the first start in a fresh system tree reads everything cold.
  return quorvane::e2e::checkFirstFrame("installed_window_check", "the installed viewer's window",
                                        {"chroot", argv[1], "/usr/bin/quorvane"}, options, 120s);
}
