// quorvane_first_frame PROGRAM: starts PROGRAM on the X display in $DISPLAY,
// in the home and XDG folders this command was given (not a scratch home of
// its own), waits until its window shows one of the 36 frame pictures
// exactly, pixel for pixel, and ends it. Exit status 0 when the window
// showed a frame, 1 otherwise. Run it under quorvane_run_under_x.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/first_frame_check.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  quorvane::e2e::SpawnOptions options;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                           "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    if (const char* value = std::getenv(name)) {
      options.environment.push_back(std::string(name) + "=" + value);
    }
  }
  return quorvane::e2e::checkFirstFrame("quorvane_first_frame", "the window", {argv[1]}, options,
                                        120s);
}
