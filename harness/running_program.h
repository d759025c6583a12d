#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace quorvane::e2e {

// The viewer started in a given desktop session (its display and session
// bus, as XServerSession::environment gives them), in a process group of its
// own, with its error output kept for the test to read.
class RunningProgram {
 public:
  // How the program shares the processor with the test that watches it.
  enum class Priority {
    normal,
    // Below the watching test and the X server: the viewer keeps a processor
    // busy with its pacing count, and a test that reads back each picture as
    // it lands must not wait behind the viewers of tests running beside it.
    belowWatcher,
  };

  // `session`: "NAME=value" entries set, a bare "NAME" removed, on top of
  // the test's own environment.
  RunningProgram(const std::string& programPath, const std::vector<std::string>& session,
                 Priority priority = Priority::normal);

  ChildProcess& process() { return *process_; }
  pid_t pid() const { return process_->pid(); }
  std::string errorOutput() const { return errors_.text(); }

  // Waits until no process of the program's group is left; false if one
  // still is at the deadline.
  bool groupGoneBy(Deadline deadline) const;

 private:
  TemporaryDirectory runtimeDir_{"quorvane-runtime-"};
  CaptureFile errors_;
  std::unique_ptr<ChildProcess> process_;
};

// Figures from /proc/<pid>/status, in kibibytes; 0 if the process is gone.
struct MemoryFigures {
  long residentKiB = 0;      // VmRSS
  long peakResidentKiB = 0;  // VmHWM
};
MemoryFigures memoryOf(pid_t pid);

// The processor time a process has used so far (user and system), from
// /proc/<pid>/stat; it stops growing once the process is gone.
std::chrono::nanoseconds processorTimeOf(pid_t pid);

}  // namespace quorvane::e2e
