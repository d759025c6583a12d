#include "harness/running_program.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace quorvane::e2e {

RunningProgram::RunningProgram(const std::string& programPath,
                               const std::vector<std::string>& session, Priority priority) {
  SpawnOptions options;
  options.niceness = priority == Priority::belowWatcher ? 10 : 0;
  // A runtime directory of its own, as a desktop session gives every
  // program, so that the toolkit has nothing to warn about on the error
  // output and whatever appears there is the program's own. Qt's xcb
  // platform unless the session says otherwise. The session may name
  // either (a Wayland compositor's runtime directory, say), or remove it.
  options.environment = session;
  const auto named = [&](const std::string& name) {
    return std::any_of(session.begin(), session.end(), [&](const std::string& entry) {
      return entry == name || entry.starts_with(name + "=");
    });
  };
  if (!named("QT_QPA_PLATFORM")) {
    options.environment.push_back("QT_QPA_PLATFORM=xcb");
  }
  if (!named("XDG_RUNTIME_DIR")) {
    options.environment.push_back("XDG_RUNTIME_DIR=" + runtimeDir_.path());
  }
  options.stderrFd = errors_.fd();
  options.ownProcessGroup = true;
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{programPath}, options);
}

bool RunningProgram::groupGoneBy(Deadline deadline) const {
  for (;;) {
    if (::kill(-process_->pid(), 0) != 0 && errno == ESRCH) {
      return true;
    }
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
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

std::chrono::nanoseconds processorTimeOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which is in parentheses and may hold spaces.
  const std::size_t afterName = line.rfind(')');
  if (afterName == std::string::npos) {
    return std::chrono::nanoseconds(0);
  }
  std::istringstream fields(line.substr(afterName + 2));
  std::string field;
  long long ticks = 0;
  // Fields 3.. of the line: utime and stime are the 14th and 15th.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14 || number == 15) {
      ticks += std::stoll(field);
    }
  }
  static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  return std::chrono::nanoseconds(ticks * 1'000'000'000LL / ticksPerSecond);
}

}  // namespace quorvane::e2e
