/*
 * Runs weston as a client of a private X server and hands back only once it can be used. The
 * constructor writes weston's configuration, starts it with both output streams going to one log,
 * then blocks in waitUntilReady until the output window is viewable and the Wayland socket accepts
 * a connection. If weston ends or takes too long, construction throws with the log's text in the
 * message.
 */
#include "harness/weston_session.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <iomanip>
#include <stdexcept>
#include <thread>

#include "harness/x_connection.h"

namespace quorvane::e2e {

namespace {

using namespace std::chrono_literals;

constexpr auto westonStartLimit = 60s;

// With no window manager, nothing frames or resizes weston's window, so findOutputWindow can know
// it by its exact size.
XServerSession::Options outerServer() {
  XServerSession::Options options;
  options.withWindowManager = false;
  options.width = WestonSession::width;
  options.height = WestonSession::height;
  return options;
}

// Tries a real connection, because a socket file can exist before anything listens on it. The
// probe connection is closed again at once.
bool socketAnswers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal length is refused too: the path needs one byte more for its terminating zero, which the
  // zeroed address supplies.
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool answers =
      fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) {
    ::close(fd);
  }
  return answers;
}

// Weston's output window: the one mapped top-level window of the screen's size.
Window findOutputWindow(XConnection& x) {
  const auto links = x.treeLinks(x.root());
  if (!links) {
    return None;
  }
  for (const Window child : links->children) {
    XWindowAttributes attributes{};
    // A child may be destroyed after the tree was read; the failed request then just passes it
    // over.
    if (x.succeeds([&] { XGetWindowAttributes(x.get(), child, &attributes); }) &&
        attributes.map_state == IsViewable && attributes.width == WestonSession::width &&
        attributes.height == WestonSession::height) {
      return child;
    }
  }
  return None;
}

}  // namespace

WestonSession::WestonSession() : x_(outerServer()) {
  // A plain, still desktop: no panel, no animations, no screen lock, no
  // on-screen keyboard; the first frames a client shows are the ones seen.
  const std::string config = configDir_.path() + "/weston.ini";
  std::ofstream ini(config);
  // The colour is padded to six hex digits after the opaque alpha ff: 0x406080 gives 0xff406080,
  // and 0x80 would give 0xff000080.
  ini << "[core]\n"
         "idle-time=0\n"
         "[shell]\n"
         "background-color=0xff"
      << std::hex << std::setw(6) << std::setfill('0') << desktopColour
      << "\n"
         "panel-position=none\n"
         "locking=false\n"
         "animation=none\n"
         "close-animation=none\n"
         "startup-animation=none\n"
         "[input-method]\n"
         "path=\n";
  // Flushes the settings to disk before weston starts and reads them.
  ini.close();
  SpawnOptions spawn;
  spawn.environment = {"DISPLAY=" + x_.displayName(), "XDG_RUNTIME_DIR=" + runtimeDir_.path(),
                       "HOME=" + configDir_.path(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
  spawn.stdoutFd = log_.fd();
  spawn.stderrFd = log_.fd();
  weston_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=" + socketName_,
                               "--use-pixman", "--config=" + config,
                               "--width=" + std::to_string(width),
                               "--height=" + std::to_string(height)},
      spawn);
  waitUntilReady();
}

// Stops weston while its X server, directories and log still exist; the members go only after this
// body.
WestonSession::~WestonSession() {
  if (weston_) {
    weston_->stop();
  }
}

void WestonSession::waitUntilReady() {
  XConnection x(x_.displayName());
  const std::string socketPath = runtimeDir_.path() + "/" + socketName_;
  const Deadline deadline = deadlineIn(westonStartLimit);
  // The socket is probed only once the window is found, and a found window is not looked up again.
  while (outputWindow_ == None || !socketAnswers(socketPath)) {
    if (!weston_->running()) {
      throw std::runtime_error("weston ended at start (" + weston_->poll()->describe() +
                               "): " + log_.text());
    }
    if (Clock::now() > deadline) {
      throw std::runtime_error("weston did not come up in time: " + log_.text());
    }
    if (outputWindow_ == None) {
      outputWindow_ = findOutputWindow(x);
    }
    std::this_thread::sleep_for(20ms);
  }
}

std::vector<std::string> WestonSession::clientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + socketName_, "XDG_RUNTIME_DIR=" + runtimeDir_.path(), "DISPLAY",
          "QT_QPA_PLATFORM"};
}

}  // namespace quorvane::e2e
