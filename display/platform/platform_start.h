#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::display {

// How Qt's window-system platform starts: the list of platforms Qt is given
// where the program must add to its own, and the lines for a start that
// failed and for a connection that broke.

// The window-system variables as the program found them at start; std::nullopt
// for one that is not set.
struct DisplaySurroundings {
  std::optional<std::string> display{};         // DISPLAY
  std::optional<std::string> waylandDisplay{};  // WAYLAND_DISPLAY
  bool waylandSocket = false;                   // WAYLAND_SOCKET handed over
  std::optional<std::string> runtimeDir{};      // XDG_RUNTIME_DIR
  std::optional<std::string> platforms{};       // QT_QPA_PLATFORM
  std::optional<std::string> sessionType{};     // XDG_SESSION_TYPE
};

// The platform list to give Qt in QT_QPA_PLATFORM, or std::nullopt to leave
// the choice to Qt as it stands. Qt puts Wayland first only where
// WAYLAND_DISPLAY is set or the session type is wayland; a compositor or
// launcher that hands over a connected socket in WAYLAND_SOCKET may set
// neither, and the program would go to the X server or find none. Then the
// list is Qt's own with Wayland first. A list the user set always stands.
std::optional<std::string> platformListFor(const DisplaySurroundings& surroundings);

// What a message of Qt's means to the program.
enum class QtMessageMeaning {
  // Qt could start none of the platforms it tried (its fatal message).
  noPlatformStarted,
  // Part of Qt's account of one platform it tried: why it failed, or that
  // it did. Worth saying only when no platform starts.
  platformAttempt,
  // The window system went away while the program ran.
  connectionLost,
  other,
};

QtMessageMeaning meaningOf(std::string_view message);

// The one line for a start where no platform could be opened, from the
// messages Qt gave on the way, in their order: what was tried and why each
// failed. "quorvane: cannot open a display: ..." with no line end.
std::string cannotOpenDisplayLine(const std::vector<std::string>& messages,
                                  const DisplaySurroundings& surroundings);

// The one line for a window system that went away: Qt's first line under
// the program's name.
std::string connectionLostLine(std::string_view message);

}  // namespace quorvane::display
