/*
 * Runs programs as child processes with their own home and XDG folders, and collects their exit
 * status and output. The constructor prepares the program path, arguments and environment, then
 * forks, rewires the descriptors and executes. From then on status_ is the shared state: poll()
 * fills it once the child is reaped, and waitUntil(), stop(), sendSignal() and the destructor go
 * by it. CaptureFile supplies a descriptor for output, and TemporaryDirectory the scratch home,
 * which as a member is removed only after the destructor has killed and reaped the child.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quorvane::e2e {

namespace {

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Our environment with the given entries added or replaced, a later entry
// over an earlier one; an entry that is a bare name, with no '=', removes
// that variable.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
  // An empty value marks a removal, and the last entry for a name decides: "A=1" then "A" drops A,
  // while "A" then "A=2" sets it to 2.
  std::map<std::string, std::optional<std::string>> replacements;
  for (const auto& override : overrides) {
    replacements[nameOf(override)] =
        override.find('=') != std::string::npos ? std::optional(override) : std::nullopt;
  }
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!replacements.contains(nameOf(text))) {
      merged.push_back(text);
    }
  }
  for (const auto& [name, entry] : replacements) {
    if (entry) {
      merged.push_back(*entry);
    }
  }
  return merged;
}

bool names(const std::vector<std::string>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const std::string& entry) { return nameOf(entry) == name; });
}

// Resolves a bare command name along PATH, as the shell would.
std::string resolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return name;
  }
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= directories.size()) {
    // Clamped to the size when no colon is left, so the last folder is still tried: for
    // "/usr/bin:/bin" end is 8, then 13, and start becomes 14, which ends the loop.
    const std::size_t end = std::min(directories.find(':', start), directories.size());
    const std::string candidate = directories.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  throw std::runtime_error("program not found on PATH: " + name);
}

// The pointers refer into the given strings, which must stay alive and unchanged while they are
// used; the null at the end is the terminator execve expects.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& text : strings) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

ExitStatus statusFrom(int raw) {
  ExitStatus status;
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  return status;
}

}  // namespace

std::vector<std::string> privateHomeEnvironment(const std::string& home,
                                                const std::vector<std::string>& given) {
  const std::vector<std::pair<std::string, std::string>> folders{
      {"XDG_CONFIG_HOME", "/.config"},
      {"XDG_CACHE_HOME", "/.cache"},
      {"XDG_DATA_HOME", "/.local/share"},
      {"XDG_STATE_HOME", "/.local/state"},
      {"XDG_RUNTIME_DIR", "/.runtime"}};
  std::vector<std::string> entries;
  if (!names(given, "HOME")) {
    entries.push_back("HOME=" + home);
  }
  for (const auto& [name, folder] : folders) {
    // A bare name in the given entries counts as named too, so a variable the caller wants removed
    // gets no folder and no entry.
    if (!names(given, name)) {
      std::filesystem::create_directories(home + folder);
      ::chmod((home + folder).c_str(), 0700);
      entries.push_back(name + "=" + home + folder);
    }
  }
  return entries;
}

std::string ExitStatus::describe() const {
  if (exited) {
    return "exit status " + std::to_string(code);
  }
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty()) {
    throw std::invalid_argument("empty command line");
  }
  // Everything the child needs is prepared before the fork, so that the
  // child only makes system calls.
  const std::string program = resolveProgram(argv.front());
  std::vector<std::string> arguments = argv;
  std::string home;
  for (const auto& entry : options.environment) {
    // Only a value of at least one character counts: "HOME=/h" has 7 characters and gives "/h",
    // while "HOME" and "HOME=" are passed over.
    if (nameOf(entry) == "HOME" && entry.size() > 5) {
      home = entry.substr(5);
    }
  }
  if (home.empty()) {
    home_ = std::make_unique<TemporaryDirectory>("quorvane-home-");
    home = home_->path();
  }
  std::vector<std::string> overrides = privateHomeEnvironment(home, options.environment);
  // The caller's entries come last because mergedEnvironment lets a later entry win.
  overrides.insert(overrides.end(), options.environment.begin(), options.environment.end());
  std::vector<std::string> environment = mergedEnvironment(overrides);
  std::vector<char*> argumentPointers = pointersTo(arguments);
  std::vector<char*> environmentPointers = pointersTo(environment);
  const pid_t parent = ::getpid();

  pid_ = ::fork();
  if (pid_ < 0) {
    throw systemError("fork");
  }
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between the fork and the prctl call, no death signal will come; the child
    // then has another parent and quits here.
    if (::getppid() != parent) {
      ::_exit(127);
    }
    if (options.ownProcessGroup) {
      ::setpgid(0, 0);
    }
    if (options.niceness != 0) {
      ::setpriority(PRIO_PROCESS, 0, options.niceness);
    }
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, 0);
    ::dup2(options.stdoutFd >= 0 ? options.stdoutFd : devNull, 1);
    ::dup2(options.stderrFd >= 0 ? options.stderrFd : devNull, 2);
    if (options.extraFd >= 0) {
      // dup2 of 3 onto itself would change nothing and leave a close-on-exec flag set, so the flag
      // is cleared directly; a copy made by dup2 starts without it.
      if (options.extraFd == 3) {
        ::fcntl(3, F_SETFD, 0);
      } else {
        ::dup2(options.extraFd, 3);
      }
    }
    ::execve(program.c_str(), argumentPointers.data(), environmentPointers.data());
    ::_exit(127);
  }
  if (options.ownProcessGroup) {
    ::setpgid(pid_, pid_);  // also here, so the group exists before we return
  }
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
  }
}

std::optional<ExitStatus> ChildProcess::poll() {
  if (!status_) {
    int raw = 0;
    const pid_t reaped = ::waitpid(pid_, &raw, WNOHANG);
    if (reaped == pid_) {
      status_ = statusFrom(raw);
    }
  }
  return status_;
}

std::optional<ExitStatus> ChildProcess::waitUntil(Deadline deadline) {
  // Polls before looking at the clock, so a deadline already past still gets one check.
  while (!poll() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

void ChildProcess::sendSignal(int signal) const {
  // A set status means the child was reaped and its pid may now belong to another process, so
  // nothing is sent.
  if (!status_) {
    ::kill(pid_, signal);
  }
}

ExitStatus ChildProcess::stop() {
  sendSignal(SIGTERM);
  if (!waitUntil(deadlineIn(std::chrono::seconds(5)))) {
    sendSignal(SIGKILL);
    waitUntil(deadlineIn(std::chrono::hours(1)));
  }
  return *status_;
}

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp writes the chosen name over the X characters in place, so path_ is taken only
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw systemError("mkdtemp");
  }
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

CaptureFile::CaptureFile() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quorvane-capture-XXXXXX").string();
  // The name is removed right after, so the file lives only as long as descriptors to it stay
  // open.
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    throw systemError("mkostemp");
  }
  ::unlink(pattern.c_str());
}

CaptureFile::~CaptureFile() { ::close(fd_); }

std::string CaptureFile::text() const {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    // pread leaves the file offset alone; a child writing through a duplicate shares that offset,
    // so reading midway does not shift where it writes next.
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
    if (got <= 0) {
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
}

}  // namespace quorvane::e2e
