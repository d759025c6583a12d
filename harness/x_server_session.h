#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace quorvane::e2e {

// A private X server (Xvfb on the first free display, 24-bit colour, 96 dpi)
// with a D-Bus session bus of its own, as a desktop session has, and a
// window manager: icewm unless told otherwise (openbox, xfwm4 or mutter in
// its X11 mode). The session has a scratch home of its own, with its XDG
// folders, for all its processes and those started in it. All are
// torn down when the session ends, and none outlives the process that
// started them.
class XServerSession {
 public:
  // The window managers a session can run.
  static const std::vector<std::string>& windowManagers();

  struct Options {
    bool withWindowManager = true;
    std::string windowManager = "icewm";
    // Without shared memory, clients send their images inside their requests,
    // where a recording of the requests can see them.
    bool sharedMemory = true;
    int width = 1024;
    int height = 768;
  };

  XServerSession();
  explicit XServerSession(const Options& options);
  XServerSession(const XServerSession&) = delete;
  XServerSession& operator=(const XServerSession&) = delete;
  ~XServerSession();

  const std::string& displayName() const { return displayName_; }  // ":N"
  // What a program started in this session finds in its environment: the
  // session's home and XDG folders, the display and the session bus
  // ("NAME=value" entries).
  std::vector<std::string> environment() const;
  pid_t serverPid() const { return server_->pid(); }

  // Kills the X server outright, as a crash would, and reaps it.
  void killServer();

  // If the window manager has ended, how and what it said; empty while it
  // runs (or where the session has none).
  std::string windowManagerEnd();

 private:
  void startServer(const Options& options);
  void startSessionBus();
  void startWindowManager(const std::string& name);
  void removeServerSocket() const;
  void endProcessesOfTheSession() const;

  TemporaryDirectory home_;
  std::string displayName_;
  // The server's socket file as it stood once the server took connections.
  struct SocketFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
  } socket_;
  std::string busAddress_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> sessionBus_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::unique_ptr<CaptureFile> windowManagerLog_;
};

}  // namespace quorvane::e2e
