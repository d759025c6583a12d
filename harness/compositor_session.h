#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/x_server_session.h"

namespace quorvane::e2e {

// The Wayland compositors a session can run, each on its X11 back end.
enum class Compositor { weston, sway, kwin, mutter };

std::string nameOf(Compositor compositor);
inline void PrintTo(Compositor compositor, std::ostream* out) { *out << nameOf(compositor); }

// A real Wayland compositor for the program, nested in a private Xvfb with no
// window manager: its output window lies at the X screen's origin, so
// positions in it are screen positions, and key and pointer events sent to
// the X server with XTEST reach the compositor's seat. The X screen is wider
// than the output, so that the pointer can leave the output and come back.
// The compositor listens in a runtime folder of its own (mode 0700) and has
// the X session's bus; sway, which refuses to run as root, runs as nobody
// where the tests run as root.
class CompositorSession {
 public:
  // The output in the compositor's own (logical) pixels is the output
  // window's size divided by the scale.
  static constexpr int outputWidth = 1024;
  static constexpr int outputHeight = 768;
  // Room on the X screen right of the output window.
  static constexpr int margin = 64;

  // `environment`: "NAME=value" entries added to the compositor's own.
  // `scale`: a whole number on each compositor; a fractional one (1.5) on
  // sway alone, whose output mode is set in device pixels (weston's nested
  // output takes whole numbers only).
  explicit CompositorSession(Compositor compositor, double scale = 1,
                             const std::vector<std::string>& environment = {});
  CompositorSession(const CompositorSession&) = delete;
  CompositorSession& operator=(const CompositorSession&) = delete;
  ~CompositorSession();

  Compositor compositor() const { return compositor_; }
  double scale() const { return scale_; }
  // The outer X server that the compositor draws into and takes its input from.
  const std::string& xDisplayName() const { return x_.displayName(); }
  // The compositor's output window on that X server.
  Window outputWindow() const { return outputWindow_; }
  // The desktop's one colour (0xRRGGBB) where no window is; none for
  // mutter, which shows a gradient.
  std::optional<std::uint32_t> desktopColour() const { return desktopColour_; }
  // What a client of this compositor gets in its environment: the socket,
  // its runtime folder and the session bus. DISPLAY still names the live
  // outer X server, as it does in a desktop session with Xwayland. The
  // client's pointer comes from a cursor theme of the session's own whose
  // pointers show nothing: a compositor that draws the pointer into its
  // output (weston does) would otherwise draw it over the picture whenever
  // a test's pointer is on the window.
  std::vector<std::string> clientEnvironment() const;
  std::string log() const { return log_.text(); }
  // How many window-move requests (xdg_toplevel.move) the compositor has
  // received so far, from its protocol log: the session must have been
  // started with WAYLAND_DEBUG=server in its environment.
  int moveRequestsReceived() const;
  pid_t pid() const { return process_->pid(); }

  // Kills the compositor outright, as a crash would, and reaps it.
  void kill();

 private:
  std::vector<std::string> commandLine(const std::string& configPath);
  void waitUntilReady();

  Compositor compositor_;
  double scale_;
  XServerSession x_;
  TemporaryDirectory runtimeDir_{"quorvane-compositor-runtime-"};
  TemporaryDirectory homeDir_{"quorvane-compositor-home-"};
  TemporaryDirectory cursorThemes_{"quorvane-cursor-themes-"};
  std::string socketName_ = "wayland-quorvane";
  std::optional<std::uint32_t> desktopColour_;
  CaptureFile log_;
  std::unique_ptr<ChildProcess> process_;
  Window outputWindow_ = None;
};

}  // namespace quorvane::e2e
