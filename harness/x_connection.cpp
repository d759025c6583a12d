#include "harness/x_connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace quorvane::e2e {

namespace {

std::atomic<unsigned long> errorsSeen{0};

int countError(Display*, XErrorEvent*) {
  ++errorsSeen;
  return 0;
}

// A lost server connection is fatal for Xlib, and no exception may cross its
// C frames: say so and end. (The test that kills a server on purpose closes
// its own connection to that server first.)
int connectionLost(Display*) {
  std::fputs("e2e harness: lost the connection to the X server\n", stderr);
  std::_Exit(3);
}

void installHandlers() {
  static const bool installed = [] {
    XSetErrorHandler(countError);
    XSetIOErrorHandler(connectionLost);
    return true;
  }();
  (void)installed;
}

}  // namespace

XConnection::XConnection(const std::string& displayName) {
  installHandlers();
  display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open X display " + displayName);
  }
}

XConnection::~XConnection() { XCloseDisplay(display_); }

bool XConnection::canConnect(const std::string& displayName) {
  installHandlers();
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) {
    return false;
  }
  XCloseDisplay(display);
  return true;
}

unsigned long XConnection::errorCount() { return errorsSeen.load(); }

namespace {

// Reads up to `maxLength` 32-bit units of a window property and hands its
// items to `consume` when the property has the given type and item format.
template <typename Consume>
void readProperty(Display* display, Window window, Atom property, Atom type, int format,
                  long maxLength, Consume&& consume) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, maxLength, False, type, &actualType,
                         &actualFormat, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (actualFormat == format && actualType == type) {
      consume(data, count);
    }
    XFree(data);
  }
}

}  // namespace

std::vector<unsigned long> XConnection::windowProperty(Window window, Atom property, Atom type) {
  std::vector<unsigned long> items;
  succeeds([&] {
    readProperty(display_, window, property, type, 32, 1024,
                 [&](const unsigned char* data, unsigned long count) {
                   // Xlib hands 32-bit items back as longs.
                   const auto* values = reinterpret_cast<const unsigned long*>(data);
                   items.assign(values, values + count);
                 });
  });
  return items;
}

std::string XConnection::textProperty(Window window, Atom property, Atom type) {
  std::string text;
  succeeds([&] {
    readProperty(display_, window, property, type, 8, 4096,
                 [&](const unsigned char* data, unsigned long count) {
                   text.assign(reinterpret_cast<const char*>(data), count);
                 });
  });
  return text;
}

std::optional<XConnection::TreeLinks> XConnection::treeLinks(Window window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  const bool found =
      succeeds([&] { XQueryTree(display_, window, &root, &parent, &children, &count); });
  std::optional<TreeLinks> links;
  if (found) {
    links = TreeLinks{parent, std::vector<Window>(children, children + count)};
  }
  if (children != nullptr) {
    XFree(children);
  }
  return links;
}

}  // namespace quorvane::e2e
