#include "harness/compositor_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "harness/x_connection.h"

namespace quorvane::e2e {

namespace {

using namespace std::chrono_literals;

constexpr auto startLimit = 90s;
// The user sway runs as when the tests run as root, which it refuses.
constexpr uid_t nobody = 65534;

bool runningAsRoot() { return ::geteuid() == 0; }
// Where no window is, on the compositors whose desktop colour is set here.
constexpr std::uint32_t setDesktopColour = 0x406080;

XServerSession::Options outerServer() {
  XServerSession::Options options;
  options.withWindowManager = false;
  options.width = CompositorSession::outputWidth + CompositorSession::margin;
  options.height = CompositorSession::outputHeight;
  return options;
}

// A scale as the compositors' options read it: "2", "1.5".
std::string scaleText(double scale) {
  std::ostringstream text;
  text << scale;
  return text.str();
}

std::string hexColour(std::uint32_t colour) {
  std::ostringstream text;
  text << std::hex << std::setw(6) << std::setfill('0') << colour;
  return text.str();
}

// Whether a compositor serves clients on the socket at `path`: one round
// trip of the Wayland wire protocol, a wl_display.sync answered by the
// callback's done event. A socket that only accepts does not count.
bool answersARoundTrip(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  bool answered = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // Object 1 (the display), request 0 (sync), 12 bytes, new callback id 2.
    constexpr std::uint32_t callbackId = 2;
    const std::array<std::uint32_t, 3> sync{1, (12U << 16) | 0U, callbackId};
    if (::send(fd, sync.data(), sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync)) {
      std::vector<unsigned char> received;
      const Deadline deadline = deadlineIn(2s);
      while (!answered && Clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) {
          continue;
        }
        std::array<unsigned char, 256> chunk{};
        const ssize_t count = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (count <= 0) {
          break;
        }
        received.insert(received.end(), chunk.begin(), chunk.begin() + count);
        // Messages: object id, then size << 16 | opcode, then the arguments.
        std::size_t at = 0;
        while (received.size() - at >= 8) {
          std::array<std::uint32_t, 2> header{};
          std::memcpy(header.data(), received.data() + at, sizeof header);
          const std::size_t size = header[1] >> 16;
          if (size < 8) {
            break;
          }
          if (header[0] == callbackId && (header[1] & 0xFFFFU) == 0) {
            answered = true;
          }
          at += size;
        }
      }
    }
  }
  ::close(fd);
  return answered;
}

// The compositor's output window: the mapped top-level window of the
// output's size.
Window findOutputWindow(XConnection& x) {
  const auto links = x.treeLinks(x.root());
  if (!links) {
    return None;
  }
  for (const Window child : links->children) {
    XWindowAttributes attributes{};
    if (x.succeeds([&] { XGetWindowAttributes(x.get(), child, &attributes); }) &&
        attributes.map_state == IsViewable && attributes.width == CompositorSession::outputWidth &&
        attributes.height == CompositorSession::outputHeight) {
      return child;
    }
  }
  return None;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  if (!file) {
    throw std::runtime_error("could not write " + path);
  }
}

// The cursor theme whose pointers show nothing, as the client's cursor
// library reads it.
constexpr const char* invisibleTheme = "quorvane-invisible";

// An Xcursor file of one fully transparent 1 x 1 image at nominal size 24:
// the file header, one table-of-contents entry, the image chunk, all in
// little-endian 32-bit words.
std::string invisibleCursorFile() {
  constexpr std::uint32_t imageType = 0xfffd0002;
  constexpr std::uint32_t nominalSize = 24;
  const std::uint32_t words[] = {
      0x72756358,  // "Xcur"
      16,          // header size
      0x10000,     // version
      1,           // table entries
      imageType,  nominalSize,
      28,  // where the chunk starts
      36,  // chunk header size
      imageType,  nominalSize,
      1,              // chunk version
      1,          1,  // width, height
      0,          0,  // hot spot
      0,              // delay
      0,              // the one pixel, ARGB: transparent
  };
  std::string file;
  for (const std::uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) {
      file.push_back(static_cast<char>((word >> shift) & 0xFFU));
    }
  }
  return file;
}

// Writes the invisible theme's pointers under `folder`, which goes into
// XCURSOR_PATH: every name the toolkit may ask for the arrow and the other
// shapes by.
void writeInvisibleTheme(const std::string& folder) {
  const std::string cursors = folder + "/" + invisibleTheme + "/cursors";
  std::filesystem::create_directories(cursors);
  for (const char* name : {"left_ptr", "default", "arrow", "top_left_arrow", "left_arrow", "xterm",
                           "text", "hand2", "pointer", "watch", "wait", "fleur"}) {
    writeFile(cursors + "/" + name, invisibleCursorFile());
  }
}

}  // namespace

std::string nameOf(Compositor compositor) {
  switch (compositor) {
    case Compositor::weston:
      return "weston";
    case Compositor::sway:
      return "sway";
    case Compositor::kwin:
      return "kwin";
    case Compositor::mutter:
      return "mutter";
  }
  return "?";
}

CompositorSession::CompositorSession(Compositor compositor, double scale,
                                     const std::vector<std::string>& environment)
    : compositor_(compositor), scale_(scale), x_(outerServer()) {
  SpawnOptions spawn;
  spawn.environment = x_.environment();
  spawn.environment.insert(spawn.environment.end(),
                           {"XDG_RUNTIME_DIR=" + runtimeDir_.path(), "HOME=" + homeDir_.path(),
                            "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"});
  spawn.stdoutFd = log_.fd();
  spawn.stderrFd = log_.fd();
  switch (compositor) {
    case Compositor::weston:
    case Compositor::sway:
      desktopColour_ = setDesktopColour;
      break;
    case Compositor::kwin:
      desktopColour_ = 0x000000;  // it draws no desktop of its own
      break;
    case Compositor::mutter:
      break;
  }
  if (compositor == Compositor::sway) {
    spawn.environment.insert(spawn.environment.end(),
                             {"WLR_BACKENDS=x11", "WLR_RENDERER=pixman", "WLR_X11_OUTPUTS=1"});
    for (const std::string& folder : {runtimeDir_.path(), homeDir_.path()}) {
      if (runningAsRoot() && ::chown(folder.c_str(), nobody, nobody) != 0) {
        throw std::runtime_error("could not hand " + folder + " to nobody");
      }
    }
  }
  if (compositor == Compositor::mutter) {
    spawn.environment.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(outputWidth) +
                                "x" + std::to_string(outputHeight));
    if (scale != 1) {
      spawn.environment.push_back("MUTTER_DEBUG_DUMMY_MONITOR_SCALES=" + scaleText(scale));
    }
  }
  spawn.environment.insert(spawn.environment.end(), environment.begin(), environment.end());
  writeInvisibleTheme(cursorThemes_.path());
  process_ = std::make_unique<ChildProcess>(commandLine(homeDir_.path()), spawn);
  waitUntilReady();
}

std::vector<std::string> CompositorSession::commandLine(const std::string& configFolder) {
  const std::string width = std::to_string(static_cast<int>(outputWidth / scale_));
  const std::string height = std::to_string(static_cast<int>(outputHeight / scale_));
  switch (compositor_) {
    case Compositor::weston: {
      // A plain, still desktop: no panel, no animations, no screen lock, no
      // on-screen keyboard; the first frames a client shows are the ones seen.
      const std::string config = configFolder + "/weston.ini";
      writeFile(config, "[core]\nidle-time=0\n[shell]\nbackground-color=0xff" +
                            hexColour(setDesktopColour) +
                            "\npanel-position=none\nlocking=false\nanimation=none\n"
                            "close-animation=none\nstartup-animation=none\n"
                            "[input-method]\npath=\n");
      return {"weston",
              "--backend=x11-backend.so",
              "--socket=" + socketName_,
              "--use-pixman",
              "--config=" + config,
              "--width=" + width,
              "--height=" + height,
              "--scale=" + scaleText(scale_)};
    }
    case Compositor::sway: {
      // The socket's name comes from sway's own choice, so it is read from
      // the runtime folder once it is there (see waitUntilReady).
      const std::string config = configFolder + "/sway.conf";
      writeFile(config, "xwayland disable\noutput * bg #" + hexColour(setDesktopColour) +
                            " solid_color\noutput * mode " + std::to_string(outputWidth) + "x" +
                            std::to_string(outputHeight) + " scale " + scaleText(scale_) + "\n");
      socketName_.clear();
      if (!runningAsRoot()) {
        return {"sway", "-c", config};
      }
      if (::chown(config.c_str(), nobody, nobody) != 0) {
        throw std::runtime_error("could not hand " + config + " to nobody");
      }
      return {"setpriv",
              "--reuid=" + std::to_string(nobody),
              "--regid=" + std::to_string(nobody),
              "--clear-groups",
              "sway",
              "-c",
              config};
    }
    case Compositor::kwin: {
      // The installed binary carries a file capability that a sandbox may
      // refuse to grant; a plain copy under the same name runs.
      const std::string copy = configFolder + "/kwin_wayland";
      std::filesystem::copy_file("/usr/bin/kwin_wayland", copy);
      return {
          copy,  "--x11-display", xDisplayName(), "--socket", socketName_,       "--width",
          width, "--height",      height,         "--scale",  scaleText(scale_), "--no-lockscreen"};
    }
    case Compositor::mutter:
      return {"mutter", "--wayland", "--nested", "--wayland-display", socketName_, "--no-x11"};
  }
  return {};
}

CompositorSession::~CompositorSession() {
  if (process_) {
    process_->stop();
  }
}

void CompositorSession::kill() {
  process_->sendSignal(SIGKILL);
  process_->waitUntil(deadlineIn(10s));
}

void CompositorSession::waitUntilReady() {
  XConnection x(x_.displayName());
  const Deadline deadline = deadlineIn(startLimit);
  const auto fail = [&](const std::string& what) {
    throw std::runtime_error(nameOf(compositor_) + " " + what + ": " + log_.text());
  };
  while (true) {
    if (!process_->running()) {
      fail("ended at start (" + process_->poll()->describe() + ")");
    }
    if (Clock::now() > deadline) {
      fail("did not come up in time");
    }
    if (socketName_.empty()) {
      for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("wayland-") && !name.ends_with(".lock") && entry.is_socket()) {
          socketName_ = name;
        }
      }
    }
    if (outputWindow_ == None) {
      outputWindow_ = findOutputWindow(x);
    }
    if (outputWindow_ != None && !socketName_.empty() &&
        answersARoundTrip(runtimeDir_.path() + "/" + socketName_)) {
      return;
    }
    std::this_thread::sleep_for(50ms);
  }
}

std::vector<std::string> CompositorSession::clientEnvironment() const {
  std::vector<std::string> environment = x_.environment();
  environment.insert(environment.end(), {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "XCURSOR_SIZE",
                                         "XCURSOR_PATH=" + cursorThemes_.path(),
                                         std::string("XCURSOR_THEME=") + invisibleTheme});
  if (compositor_ == Compositor::sway && runningAsRoot()) {
    // Sway's runtime folder is nobody's, and the program, run as root, wants
    // one of its own: it gets the socket by its full path instead.
    environment.push_back("WAYLAND_DISPLAY=" + runtimeDir_.path() + "/" + socketName_);
  } else {
    environment.insert(environment.end(),
                       {"WAYLAND_DISPLAY=" + socketName_, "XDG_RUNTIME_DIR=" + runtimeDir_.path()});
  }
  return environment;
}

}  // namespace quorvane::e2e

namespace quorvane::e2e {

int CompositorSession::moveRequestsReceived() const {
  std::istringstream lines(log_.text());
  int requests = 0;
  for (std::string line; std::getline(lines, line);) {
    // A request received reads "[stamp] xdg_toplevel@N.move(...)" (the
    // Wayland library of Debian 13 writes "xdg_toplevel#N"); the events the
    // compositor sends have " -> " before the object.
    const bool toplevel = line.find("xdg_toplevel@") != std::string::npos ||
                          line.find("xdg_toplevel#") != std::string::npos;
    if (line.find(" -> ") == std::string::npos && toplevel &&
        line.find(".move(") != std::string::npos) {
      ++requests;
    }
  }
  return requests;
}

}  // namespace quorvane::e2e
