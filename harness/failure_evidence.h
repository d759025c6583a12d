#pragma once

#include <sys/types.h>

#include <string>

#include "harness/compositor_session.h"
#include "harness/program_screen.h"

namespace quorvane::e2e {

// Where the evidence of a failure comes from; any may be missing.
struct EvidenceSources {
  ProgramScreen* screen = nullptr;  // its watch record, and the X screen it is on
  pid_t programPid = -1;
  std::string programErrors;
  const CompositorSession* compositor = nullptr;
  std::string notes;  // what the test itself saw last
};

// Leaves in the working folder, for a test that gave up waiting for the
// program's picture, files named `stem` and then:
//   .watch.txt       what the watch saw (damage reports, read-backs, the last
//                    entry), how the program and the compositor are doing
//                    (running, processor time, where each thread waits), and
//                    the X server's top-level windows
//   .screen.png      the X server's whole screen
//   .program.txt     the program's error output
//   .compositor.txt  the compositor's log
// Prints each path on the standard output; returns the folder.
std::string saveFailureEvidence(const std::string& stem, const EvidenceSources& sources);

}  // namespace quorvane::e2e
