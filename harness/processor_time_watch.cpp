/*
 * Collects the entries a screen shows while measuring time by the processor time a program uses,
 * with a wall-clock limit as the way out if it uses too little.
 */
#include "harness/processor_time_watch.h"

#include <algorithm>
#include <optional>

#include "harness/running_program.h"

namespace quorvane::e2e {

EntriesWatched entriesDuringProcessorTime(ProgramScreen& screen, pid_t pid,
                                          std::chrono::milliseconds span, Deadline limit) {
  using namespace std::chrono_literals;
  // How often the program's processor time is read between screen changes.
  constexpr auto look = 50ms;
  EntriesWatched watched;
  const std::chrono::nanoseconds startedAt = processorTimeOf(pid);
  for (;;) {
    if (processorTimeOf(pid) - startedAt >= span) {
      watched.spanReached = true;
      return watched;
    }
    if (Clock::now() >= limit) {
      return watched;
    }
    std::optional<int> last;
    if (!watched.entries.empty()) {
      last = watched.entries.back();
    }
    // Waits 50 ms at most, so that an unchanging screen does not hold up the two checks above;
    // passing the last entry asks for a different one.
    if (const auto entry = screen.nextEntry(last, std::min(limit, deadlineIn(look)))) {
      watched.entries.push_back(*entry);
    }
  }
}

}  // namespace quorvane::e2e
