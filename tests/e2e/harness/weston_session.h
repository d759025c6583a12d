#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {

// A real Wayland compositor for the program: weston with its desktop shell,
// on its X11 back end, in a private Xvfb with no window manager. Weston's
// output window fills the X screen at its origin, so screen positions are
// the same on both; key and pointer events sent to the X server with XTEST
// reach weston's seat, and what weston shows is read back from its output
// window. Weston listens in a runtime directory of its own (mode 0700).
class WestonSession {
 public:
  static constexpr int width = 1024;
  static constexpr int height = 768;
  // The desktop's one colour, 0xRRGGBB, wherever no window is.
  static constexpr std::uint32_t desktopColour = 0x406080;

  WestonSession();
  WestonSession(const WestonSession&) = delete;
  WestonSession& operator=(const WestonSession&) = delete;
  ~WestonSession();

  // The outer X server that weston draws into and takes its input from.
  const std::string& xDisplayName() const { return x_.displayName(); }
  // Weston's output window on that X server.
  Window outputWindow() const { return outputWindow_; }
  // What a client of this compositor gets in its environment: the socket
  // name and the runtime directory it lies in, and no DISPLAY, so that it
  // cannot fall back to the X server.
  std::vector<std::string> clientEnvironment() const;
  std::string log() const { return log_.text(); }

 private:
  void waitUntilReady();

  XServerSession x_;
  TemporaryDirectory runtimeDir_{"quorvane-weston-runtime-"};
  TemporaryDirectory configDir_{"quorvane-weston-config-"};
  std::string socketName_ = "wayland-quorvane";
  CaptureFile log_;
  std::unique_ptr<ChildProcess> weston_;
  Window outputWindow_ = None;
};

}  // namespace quorvane::e2e
