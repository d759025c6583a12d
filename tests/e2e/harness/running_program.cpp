#include "harness/running_program.h"

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace quorvane::e2e {

RunningProgram::RunningProgram(const std::string& programPath, const std::string& displayName,
                               Priority priority) {
  SpawnOptions options;
  options.niceness = priority == Priority::belowWatcher ? 10 : 0;
  // A runtime directory of its own, as a desktop session gives every
  // program, so that the toolkit has nothing to warn about on the error
  // output and whatever appears there is the program's own.
  options.environment = {"DISPLAY=" + displayName, "QT_QPA_PLATFORM=xcb",
                         "XDG_RUNTIME_DIR=" + runtimeDir_.path()};
  options.stderrFd = errors_.fd();
  options.ownProcessGroup = true;
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{programPath}, options);
}

bool RunningProgram::groupAlive() const {
  return ::kill(-process_->pid(), 0) == 0 || errno == EPERM;
}

MemoryFigures memoryOf(pid_t pid) {
  MemoryFigures figures;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    long value = 0;
    fields >> name >> value;
    if (name == "VmRSS:") {
      figures.residentKiB = value;
    } else if (name == "VmHWM:") {
      figures.peakResidentKiB = value;
    }
  }
  return figures;
}

}  // namespace quorvane::e2e
