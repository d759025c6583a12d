#include "harness/x_server_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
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
// A manager that rebuilds its font cache at start (as an ordinary user
// with a stale system cache) takes long before it manages anything.
constexpr auto windowManagerStartLimit = 180s;
// How long the first probe window waits to be managed before a fresh one
// is mapped; each next one waits twice as long.
constexpr auto probeRetry = 3s;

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

// A manager may announce itself on the root window before it has read its
// configuration, fonts and theme (openbox does), and a window mapped in that
// phase is never managed. So the session maps a small probe window and takes
// the manager as ready once the manager has given the probe its WM_STATE; a
// probe left alone for a while is withdrawn and a fresh one mapped.
class ProbeWindow {
 public:
  explicit ProbeWindow(XConnection& x) : x_(x) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(x.get(), DefaultScreen(x.get()));
    window_ = XCreateWindow(x.get(), x.root(), 0, 0, 16, 16, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel, &attributes);
    XStoreName(x.get(), window_, "quorvane harness probe");
    XMapWindow(x.get(), window_);
    XSync(x.get(), False);
  }
  ProbeWindow(const ProbeWindow&) = delete;
  ProbeWindow& operator=(const ProbeWindow&) = delete;

  // Destroys the probe and waits (briefly) for the manager to take down the
  // frame it put around it, so that the first window of a test meets a
  // screen without it.
  ~ProbeWindow() {
    const auto links = x_.treeLinks(window_);
    const Window frame = links && links->parent != x_.root() ? links->parent : None;
    XDestroyWindow(x_.get(), window_);
    XSync(x_.get(), False);
    const Deadline deadline = deadlineIn(5s);
    while (frame != None && x_.treeLinks(frame) && Clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
  }

  bool isManaged() {
    return !x_.windowProperty(window_, x_.atom("WM_STATE"), x_.atom("WM_STATE")).empty();
  }

 private:
  XConnection& x_;
  Window window_ = None;
};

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
    removeServerSocket();
  }
  if (sessionBus_) {
    sessionBus_->stop();
  }
  endProcessesOfTheSession();
}

// The services the bus started for the session's programs (xfwm4's settings
// daemon) are none of our children and outlive the bus for a moment; one
// that writes its settings as it ends would put the session's home back
// after it was removed. So every process still running with the session's
// home in its environment is ended, and waited for, first.
void XServerSession::endProcessesOfTheSession() const {
  const std::string entry = "HOME=" + home_.path();
  const auto findThem = [&] {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = process.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      const auto pid = static_cast<pid_t>(std::stol(name));
      std::ifstream environ(process.path() / "environ", std::ios::binary);
      for (std::string variable; std::getline(environ, variable, '\0');) {
        if (variable == entry && pid != ::getpid()) {
          found.push_back(pid);
          break;
        }
      }
    }
    return found;
  };
  for (const pid_t pid : findThem()) {
    ::kill(pid, SIGTERM);
  }
  const Deadline deadline = deadlineIn(5s);
  const Deadline lastLook = deadlineIn(10s);
  for (auto left = findThem(); !left.empty() && Clock::now() < lastLook; left = findThem()) {
    if (Clock::now() > deadline) {
      for (const pid_t pid : left) {
        ::kill(pid, SIGKILL);
      }
    }
    std::this_thread::sleep_for(20ms);
  }
}

std::vector<std::string> XServerSession::environment() const {
  std::vector<std::string> entries = privateHomeEnvironment(home_.path());
  entries.insert(entries.end(),
                 {"DISPLAY=" + displayName_, "DBUS_SESSION_BUS_ADDRESS=" + busAddress_});
  return entries;
}

// Xvfb removes its socket when it ends of its own accord, not when it is
// killed, and with -displayfd it makes no lock file; the socket it left is
// taken away here, so that no stale socket stays behind in /tmp/.X11-unix.
// Only the very file our server made: once it is gone, a server of another
// session may have the number and a socket of its own under the same name.
void XServerSession::removeServerSocket() const {
  if (socket_.path.empty()) {
    return;
  }
  struct stat now {};
  if (::lstat(socket_.path.c_str(), &now) == 0 && now.st_dev == socket_.device &&
      now.st_ino == socket_.inode) {
    ::unlink(socket_.path.c_str());
  }
}

void XServerSession::startServer(const Options& options) {
  const std::string screen =
      std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  std::vector<std::string> command{"Xvfb", "-displayfd", "3",         "-screen", "0",       screen,
                                   "-dpi", "96",         "-nolisten", "tcp",     "-noreset"};
  if (!options.sharedMemory) {
    command.insert(command.end(), {"-extension", "MIT-SHM"});
  }
  std::string displayNumber;
  SpawnOptions spawn;
  spawn.environment = privateHomeEnvironment(home_.path());
  server_ = startAndReadLine(command, spawn, displayNumber);
  displayName_ = ":" + displayNumber;

  const Deadline deadline = deadlineIn(serverStartLimit);
  while (!XConnection::canConnect(displayName_)) {
    if (Clock::now() > deadline) {
      throw std::runtime_error("Xvfb on " + displayName_ + " takes no connections");
    }
    std::this_thread::sleep_for(20ms);
  }
  struct stat made {};
  const std::string path = "/tmp/.X11-unix/X" + displayNumber;
  if (::lstat(path.c_str(), &made) == 0) {
    socket_ = {path, made.st_dev, made.st_ino};
  }
}

// Without a session bus of their own, the D-Bus library would start one for
// each program that looks for it on this X display (dbus-launch
// --autolaunch), inside that program's process group, where it outlives the
// program by seconds.
void XServerSession::startSessionBus() {
  // The bus starts the services a client asks for (xfwm4's settings
  // daemon) in its own environment: the session's private home.
  SpawnOptions spawn;
  spawn.environment = privateHomeEnvironment(home_.path());
  sessionBus_ = startAndReadLine({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                  "--address=unix:dir=" + home_.path(), "--print-address=3"},
                                 spawn, busAddress_);
}

const std::vector<std::string>& XServerSession::windowManagers() {
  static const std::vector<std::string> names{"icewm", "openbox", "xfwm4", "mutter"};
  return names;
}

void XServerSession::startWindowManager(const std::string& name) {
  windowManagerLog_ = std::make_unique<CaptureFile>();
  SpawnOptions spawn;
  spawn.environment = environment();
  spawn.environment.push_back("WAYLAND_DISPLAY");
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
  const auto fail = [&](const std::string& what) {
    if (!windowManager_->running()) {
      throw std::runtime_error(name + " ended at start (" + windowManager_->poll()->describe() +
                               "): " + windowManagerLog_->text());
    }
    if (Clock::now() > deadline) {
      throw std::runtime_error(name + " " + what + " in time: " + windowManagerLog_->text());
    }
  };
  while (!windowManagerIsManaging(x)) {
    fail("did not take over the screen");
    std::this_thread::sleep_for(20ms);
  }
  auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(probeRetry);
  for (bool managed = false; !managed; patience *= 2) {
    ProbeWindow probe(x);
    const Deadline retry = deadlineIn(patience);
    while (!(managed = probe.isManaged()) && Clock::now() < retry) {
      fail("did not manage a window");
      std::this_thread::sleep_for(20ms);
    }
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
  removeServerSocket();
}

}  // namespace quorvane::e2e
