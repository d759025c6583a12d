#include "display/platform_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

namespace quorvane::display {

namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Opens and closes one connection to the X server at `displayName`.
bool xServerAnswers(const std::string& displayName) {
  xcb_connection_t* connection = xcb_connect(displayName.c_str(), nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

// Connects to the compositor's socket and leaves at once, as a Wayland client
// would find it: a relative name lies in XDG_RUNTIME_DIR.
bool compositorAnswers(const std::string& socketName) {
  std::string path = socketName;
  if (!path.starts_with('/')) {
    const std::string runtimeDir = environmentValue("XDG_RUNTIME_DIR");
    if (runtimeDir.empty()) {
      return false;
    }
    path = runtimeDir + "/" + socketName;
  }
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
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// Whether Qt can load a wayland platform plugin, from its own plugin folder
// or from one that QT_PLUGIN_PATH adds.
bool waylandPluginInstalled() {
  QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
  folders += QString::fromLocal8Bit(environmentValue("QT_PLUGIN_PATH")).split(QLatin1Char(':'));
  for (const QString& folder : folders) {
    if (folder.isEmpty()) {
      continue;
    }
    const QDir platforms(folder + QStringLiteral("/platforms"));
    if (!platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty()) {
      return true;
    }
  }
  return false;
}

// One window system tried: whether it can take the window, and if not, why.
struct Attempt {
  bool usable = false;
  std::string reason;          // a phrase for the "cannot open a display" line
  std::string connectFailure;  // the whole line, where it failed on its own
};

Attempt tryXServer() {
  const std::string displayName = environmentValue("DISPLAY");
  if (displayName.empty()) {
    return {false, "DISPLAY is not set", {}};
  }
  if (!xServerAnswers(displayName)) {
    return {false, "the X display " + displayName + " does not answer",
            "cannot connect to the X display " + displayName};
  }
  return {true, {}, {}};
}

// `socketName` empty: no Wayland session.
Attempt tryCompositor(const std::string& socketName) {
  if (socketName.empty()) {
    return {false, "there is no Wayland session", {}};
  }
  if (!compositorAnswers(socketName)) {
    return {false, "the Wayland compositor " + socketName + " does not answer",
            "cannot connect to the Wayland compositor " + socketName};
  }
  if (!waylandPluginInstalled()) {
    const std::string reason = "the Wayland compositor " + socketName +
                               " needs the Qt wayland platform plugin, "
                               "which is not installed";
    return {false, reason, reason};
  }
  return {true, {}, {}};
}

// The line for attempts that all failed: a lone attempt that reached for a
// named server says just that; otherwise every reason is listed.
std::string problemOf(const std::vector<Attempt>& attempts) {
  if (attempts.size() == 1 && !attempts.front().connectFailure.empty()) {
    return attempts.front().connectFailure;
  }
  std::string line = "cannot open a display: ";
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    line += (i == 0 ? "" : " and ") + attempts[i].reason;
  }
  return line;
}

// QT_QPA_PLATFORM: a list of platforms separated by ';', each with options
// after a ':'. Tried here only where every entry is xcb or wayland.
PlatformChoice followUserChoice(const std::string& requested) {
  std::vector<Attempt> attempts;
  std::size_t start = 0;
  while (start <= requested.size()) {
    const std::size_t end = std::min(requested.find(';', start), requested.size());
    const std::string_view entry = std::string_view(requested).substr(start, end - start);
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb") {
      attempts.push_back(tryXServer());
    } else if (name.starts_with("wayland")) {
      // A Wayland client without WAYLAND_DISPLAY looks for the default socket.
      const std::string socketName = environmentValue("WAYLAND_DISPLAY");
      attempts.push_back(tryCompositor(socketName.empty() ? "wayland-0" : socketName));
    } else if (!name.empty()) {
      return {};  // a platform that needs no display server, or one Qt judges
    }
    if (!attempts.empty() && attempts.back().usable) {
      return {};
    }
    start = end + 1;
  }
  return {{}, problemOf(attempts)};
}

}  // namespace

PlatformChoice choosePlatform() {
  const std::string requested = environmentValue("QT_QPA_PLATFORM");
  if (!requested.empty()) {
    return followUserChoice(requested);
  }
  const std::string socketName = environmentValue("WAYLAND_DISPLAY");
  const Attempt compositor = tryCompositor(socketName);
  if (compositor.usable) {
    return {"wayland", {}};
  }
  const Attempt xServer = tryXServer();
  if (xServer.usable) {
    return {"xcb", {}};
  }
  // Where there is no Wayland session and DISPLAY is set, only the X server
  // was ever in question.
  if (socketName.empty() && !environmentValue("DISPLAY").empty()) {
    return {{}, problemOf({xServer})};
  }
  if (socketName.empty()) {
    return {{}, problemOf({xServer, compositor})};
  }
  return {{}, problemOf({compositor, xServer})};
}

}  // namespace quorvane::display
