#pragma once

#include <memory>
#include <string>

#include "harness/child_process.h"

namespace quorvane::e2e {

// The viewer started on a given X display, in a process group of its own,
// with its error output kept for the test to read.
class RunningProgram {
 public:
  RunningProgram(const std::string& programPath, const std::string& displayName);

  ChildProcess& process() { return *process_; }
  pid_t pid() const { return process_->pid(); }
  std::string errorOutput() const { return errors_.text(); }

  // True while any process of the program's group is left.
  bool groupAlive() const;

 private:
  CaptureFile errors_;
  std::unique_ptr<ChildProcess> process_;
};

// Figures from /proc/<pid>/status, in kibibytes; 0 if the process is gone.
struct MemoryFigures {
  long residentKiB = 0;      // VmRSS
  long peakResidentKiB = 0;  // VmHWM
};
MemoryFigures memoryOf(pid_t pid);

}  // namespace quorvane::e2e
