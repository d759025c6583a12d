#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::e2e {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

inline Deadline deadlineIn(std::chrono::milliseconds span) { return Clock::now() + span; }

// How a child process ended.
struct ExitStatus {
  bool exited = false;  // ended by exit(); otherwise killed by `signal`
  int code = 0;
  int signal = 0;

  bool isSuccess() const { return exited && code == 0; }
  std::string describe() const;
};

// What a spawned child gets besides its command line.
struct SpawnOptions {
  std::vector<std::string> environment;  // "NAME=value" entries added to (or replacing) ours;
                                         // a bare "NAME" removes that variable
  int stdoutFd = -1;                     // -1: /dev/null
  int stderrFd = -1;                     // -1: /dev/null
  int extraFd = -1;                      // handed to the child as file descriptor 3
  bool ownProcessGroup = false;          // the child leads a new process group
  int niceness = 0;                      // added to the child's scheduling niceness
};

class TemporaryDirectory;

// A child process that never outlives its parent: it gets SIGKILL when the
// parent dies, and the destructor kills and reaps it if it still runs.
//
// No child writes into the user's own home: unless the options name a HOME,
// the child gets a scratch home of its own, removed with the ChildProcess.
// Each of the XDG folders (config, cache, data, state, runtime) that the
// options do not name is put inside the child's home, so that a program a
// child starts in turn (a settings daemon, say) finds them there as well.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const SpawnOptions& options);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  // The status if the child has ended (reaping it), without waiting.
  std::optional<ExitStatus> poll();
  // Waits for the end until the deadline; nullopt if it still runs.
  std::optional<ExitStatus> waitUntil(Deadline deadline);
  bool running() { return !poll().has_value(); }

  void sendSignal(int signal) const;
  // SIGTERM, a short grace, then SIGKILL; always reaps.
  ExitStatus stop();

 private:
  std::unique_ptr<TemporaryDirectory> home_;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

// The HOME and XDG folder entries for a private home at `home`, but for
// those that `given` already names; creates the folders, private to the
// user (as the runtime folder must be).
std::vector<std::string> privateHomeEnvironment(const std::string& home,
                                                const std::vector<std::string>& given = {});

// A scratch directory removed with everything in it on destruction.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& prefix);
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An unlinked temporary file that a child can write to; read back as text.
class CaptureFile {
 public:
  CaptureFile();
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  ~CaptureFile();
  int fd() const { return fd_; }
  std::string text() const;

 private:
  int fd_ = -1;
};

}  // namespace quorvane::e2e
