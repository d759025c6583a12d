#include "harness/x_server_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "harness/x_connection.h"

namespace quorvane::e2e {

namespace {

using namespace std::chrono_literals;

// Start-up of Xvfb and the window manager may be slow on a loaded machine.
constexpr auto serverStartLimit = 60s;
constexpr auto windowManagerStartLimit = 60s;

// Starts `command` with a pipe as its file descriptor 3 and reads the one
// line it writes there once it is ready: Xvfb's display number, the bus's
// address.
std::unique_ptr<ChildProcess> startAndReadLine(const std::vector<std::string>& command,
                                               SpawnOptions spawn, std::string& line) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  spawn.extraFd = pipeEnds[1];
  auto child = std::make_unique<ChildProcess>(command, spawn);
  ::close(pipeEnds[1]);
  std::string text;
  const Deadline deadline = deadlineIn(serverStartLimit);
  while (text.find('\n') == std::string::npos) {
    std::string fault;
    if (Clock::now() > deadline) {
      fault = " said nothing in time";
    } else if (!child->running()) {
      fault = " ended at start: " + child->poll()->describe();
    } else {
      pollfd entry{pipeEnds[0], POLLIN, 0};
      if (::poll(&entry, 1, 50) > 0) {
        char buffer[256];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
          fault = " closed its pipe";
        } else {
          text.append(buffer, static_cast<std::size_t>(got));
        }
      }
    }
    if (!fault.empty()) {
      ::close(pipeEnds[0]);
      throw std::runtime_error(command.front() + fault);
    }
  }
  ::close(pipeEnds[0]);
  line = text.substr(0, text.find('\n'));
  return child;
}

// True once a window manager has announced itself on the root window and
// holds the substructure redirect that lets it manage new windows.
bool windowManagerIsManaging(XConnection& x) {
  Display* display = x.get();
  const Atom check = x.atom("_NET_SUPPORTING_WM_CHECK");
  const auto announced = x.windowProperty(x.root(), check, XA_WINDOW);
  if (announced.empty()) {
    return false;
  }
  const auto confirmed = x.windowProperty(static_cast<Window>(announced.front()), check, XA_WINDOW);
  if (confirmed.empty()) {
    return false;
  }
  // Seen in the union of every client's event masks on the root, without
  // asking for the redirect ourselves: a manager that asks for it while we
  // hold it would fail and end.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, x.root(), &attributes);
  return (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

}  // namespace

XServerSession::XServerSession() : XServerSession(Options{}) {}

XServerSession::XServerSession(const Options& options) : home_("quorvane-x-home-") {
  startServer(options);
  startSessionBus();
  if (options.withWindowManager) {
    startWindowManager(options.windowManager);
  }
}

XServerSession::~XServerSession() {
  if (windowManager_) {
    windowManager_->stop();
  }
  if (server_) {
    server_->stop();
  }
  if (sessionBus_) {
    sessionBus_->stop();
  }
}

std::vector<std::string> XServerSession::environment() const {
  return {"DISPLAY=" + displayName_, "DBUS_SESSION_BUS_ADDRESS=" + busAddress_};
}

void XServerSession::startServer(const Options& options) {
  const std::string screen =
      std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  std::vector<std::string> command{"Xvfb",   "-displayfd", "3",   "-screen", "0",      screen,
                                   "-dpi",   "96",         "-nolisten", "tcp", "-noreset"};
  if (!options.sharedMemory) {
    command.insert(command.end(), {"-extension", "MIT-SHM"});
  }
  std::string displayNumber;
  server_ = startAndReadLine(command, SpawnOptions{}, displayNumber);
  displayName_ = ":" + displayNumber;

  const Deadline deadline = deadlineIn(serverStartLimit);
  while (!XConnection::canConnect(displayName_)) {
    if (Clock::now() > deadline) {
      throw std::runtime_error("Xvfb on " + displayName_ + " takes no connections");
    }
    std::this_thread::sleep_for(20ms);
  }
}

// Without a session bus of their own, the D-Bus library would start one for
// each program that looks for it on this X display (dbus-launch
// --autolaunch), inside that program's process group, where it outlives the
// program by seconds.
void XServerSession::startSessionBus() {
  sessionBus_ = startAndReadLine({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                  "--address=unix:dir=" + home_.path(), "--print-address=3"},
                                 SpawnOptions{}, busAddress_);
}

const std::vector<std::string>& XServerSession::windowManagers() {
  static const std::vector<std::string> names{"icewm", "openbox", "xfwm4", "mutter"};
  return names;
}

void XServerSession::startWindowManager(const std::string& name) {
  windowManagerLog_ = std::make_unique<CaptureFile>();
  SpawnOptions spawn;
  spawn.environment = environment();
  spawn.environment.insert(spawn.environment.end(),
                           {"HOME=" + home_.path(), "XDG_CONFIG_HOME=" + home_.path() + "/.config",
                            "XDG_RUNTIME_DIR=" + home_.path(), "WAYLAND_DISPLAY"});
  spawn.stdoutFd = windowManagerLog_->fd();
  spawn.stderrFd = windowManagerLog_->fd();
  std::vector<std::string> command;
  if (name == "icewm") {
    const std::string configDir = home_.path() + "/.icewm";
    std::filesystem::create_directories(configDir);
    // No task bar and no splash: a plain frame around each window, focus to
    // each new window, and focus that follows clicks only, never the pointer.
    std::ofstream(configDir + "/preferences") << "ShowTaskBar=0\n"
                                                 "Splash=\"\"\n"
                                                 "FocusOnMap=1\n"
                                                 "ClickToFocus=1\n"
                                                 "SmartPlacement=1\n"
                                                 "ManualPlacement=0\n";
    spawn.environment.push_back("ICEWM_PRIVCFG=" + configDir);
    command = {"icewm"};
  } else if (name == "openbox") {
    command = {"openbox"};
  } else if (name == "xfwm4") {
    // Its settings come over the session bus. Without its compositor the
    // window's pixels are read straight back.
    command = {"xfwm4", "--compositor=off"};
  } else if (name == "mutter") {
    command = {"mutter", "--x11", "--replace", "--sm-disable"};
  } else {
    throw std::invalid_argument("no such window manager in the tests: " + name);
  }
  windowManager_ = std::make_unique<ChildProcess>(command, spawn);

  XConnection x(displayName_);
  const Deadline deadline = deadlineIn(windowManagerStartLimit);
  while (!windowManagerIsManaging(x)) {
    if (!windowManager_->running()) {
      throw std::runtime_error(name + " ended at start (" + windowManager_->poll()->describe() +
                               "): " + windowManagerLog_->text());
    }
    if (Clock::now() > deadline) {
      throw std::runtime_error(
          name + " did not take over the screen in time: " + windowManagerLog_->text());
    }
    std::this_thread::sleep_for(20ms);
  }
}

std::string XServerSession::windowManagerEnd() {
  if (!windowManager_) {
    return {};
  }
  const auto ended = windowManager_->poll();
  return ended ? ended->describe() + ": " + windowManagerLog_->text() : std::string();
}

void XServerSession::killServer() {
  server_->sendSignal(SIGKILL);
  server_->waitUntil(deadlineIn(std::chrono::hours(1)));
}

}  // namespace quorvane::e2e
