#pragma once

// The body of the small check programs that start the viewer on the X
// display in $DISPLAY, wait until its window shows one of the 36 frame
// pictures exactly, pixel for pixel, and stop it.

#include <chrono>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace quorvane::e2e {

// Starts `command` with `options` (its error output taken here) on $DISPLAY
// and waits up to `limit` for the window and for an exact frame in it. Says
// what it saw on standard output, or why not on standard error under `name`
// (with the program's error output), and returns the exit status for the
// check program: 0 when the window showed a frame, 1 when not, 2 without
// $DISPLAY. `what` names the window in the lines it prints.
int checkFirstFrame(const char* name, const char* what, const std::vector<std::string>& command,
                    SpawnOptions options, std::chrono::seconds limit);

}  // namespace quorvane::e2e
