#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::e2e {

// One Xlib connection of the test. X protocol errors do not end the test
// process: they are counted, and `succeeds` tells whether a request failed
// (a window may vanish at any moment when the program ends).
class XConnection {
 public:
  explicit XConnection(const std::string& displayName);
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  ~XConnection();

  static bool canConnect(const std::string& displayName);

  Display* get() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  // Runs the requests in `requests`, waits for the server to handle them, and
  // tells whether none of them raised an X error.
  template <typename Requests>
  bool succeeds(Requests&& requests) {
    XSync(display_, False);
    const unsigned long before = errorCount();
    requests();
    XSync(display_, False);
    return errorCount() == before;
  }

  // The 32-bit items of a window property of the given type; empty if the
  // property is missing or the window is gone.
  std::vector<unsigned long> windowProperty(Window window, Atom property, Atom type);
  std::string textProperty(Window window, Atom property, Atom type);

  // Where a window sits in the window tree; nullopt if the window is gone.
  struct TreeLinks {
    Window parent = None;
    std::vector<Window> children;  // bottom to top
  };
  std::optional<TreeLinks> treeLinks(Window window);

 private:
  static unsigned long errorCount();
  Display* display_ = nullptr;
};

}  // namespace quorvane::e2e
