#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

#include "harness/child_process.h"
#include "harness/program_screen.h"

namespace quorvane::e2e {

// What the screen showed while a program used a stretch of processor time.
struct EntriesWatched {
  // Each entry different from the one before, starting with the one on
  // screen when the watch began.
  std::vector<int> entries;
  // Whether the program used the whole stretch before the wall-clock limit.
  bool spanReached = false;
};

// Watches the screen until program `pid` has used `span` of processor time
// (user and system), or until `limit`. The program counts busily in every
// pass, stopped or not, so its own processor time says how many passes it
// had the chance to make, whatever else the machine is doing.
EntriesWatched entriesDuringProcessorTime(ProgramScreen& screen, pid_t pid,
                                          std::chrono::milliseconds span, Deadline limit);

}  // namespace quorvane::e2e
