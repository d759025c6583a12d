#pragma once

#include <string>

namespace quorvane::display {

// Which window system the program's window goes on, decided before Qt starts
// so that a missing display ends the program with one plain line rather than
// Qt's abort.
struct PlatformChoice {
  // The Qt platform to ask for: "wayland" or "xcb"; empty where QT_QPA_PLATFORM
  // names one, which then stands as the user set it.
  std::string platform;
  // Empty when a window can be opened; otherwise the line that says what was
  // tried and why it failed, with no program name in front.
  std::string problem;
};

// A native Wayland session (a compositor at WAYLAND_DISPLAY and the Qt wayland
// platform plugin installed) comes first, then the X server at DISPLAY. Where
// QT_QPA_PLATFORM names xcb or wayland only, just those are tried; any other
// platform there (offscreen, vnc, ...) is left to Qt untried.
PlatformChoice choosePlatform();

}  // namespace quorvane::display
