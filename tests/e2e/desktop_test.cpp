// What the window manager makes of the window: the frame it draws, and its
// close action (and its close button, where it draws one although the window
// asks for none), which ends the program as ESC does.

#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/program_test.h"

namespace quorvane::e2e {
namespace {

// The frame each manager draws around the 264 x 312 interior, as
// _NET_FRAME_EXTENTS gives it (left, right, top, bottom), with the versions
// each Debian release has: icewm 3.3 and 3.7, openbox 3.6, xfwm4 4.18 and
// 4.20, mutter 43 and 48. These are the figures the README's desktop table
// states.
struct FrameExtents {
  const char* manager;
  const char* release;  // Debian's name for it
  std::vector<unsigned long> extents;
};
const FrameExtents knownFrames[] = {
    {"icewm", "bookworm", {2, 2, 21, 2}},   {"icewm", "trixie", {2, 2, 22, 2}},
    {"openbox", "bookworm", {1, 1, 20, 1}}, {"openbox", "trixie", {1, 1, 20, 1}},
    {"xfwm4", "bookworm", {5, 5, 29, 5}},   {"xfwm4", "trixie", {5, 5, 29, 5}},
    {"mutter", "bookworm", {0, 0, 37, 0}},  {"mutter", "trixie", {0, 0, 39, 0}},
};

// The Debian release the tests run on, from /etc/os-release.
std::string debianRelease() {
  std::ifstream file("/etc/os-release");
  const std::string key = "VERSION_CODENAME=";
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(key)) {
      return line.substr(key.size());
    }
  }
  return "";
}

// The managers that draw a close button on the title bar in spite of the
// window's Motif hints, as their screenshots show.
bool drawsCloseButton(const std::string& manager) { return manager == "openbox"; }

class DesktopTest : public ProgramTest {
 protected:
  std::string manager() const {
    const char* name = std::getenv("QUORVANE_WINDOW_MANAGER");
    return name != nullptr ? name : "";
  }

  // The manager's frame window: the window's ancestor just below the root.
  Window frameWindow() {
    Window window = screen_->window();
    for (;;) {
      const auto links = x_->treeLinks(window);
      if (!links || links->parent == x_->root() || links->parent == None) {
        return window;
      }
      window = links->parent;
    }
  }

  // _NET_FRAME_EXTENTS: left, right, top, bottom.
  std::vector<unsigned long> frameExtents() {
    return x_->windowProperty(screen_->window(), x_->atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  }
};

TEST_F(DesktopTest, TheManagersFrameHasATitleBarAndKeepsTheInterior) {
  const auto extents = frameExtents();
  ASSERT_EQ(extents.size(), 4U) << "no _NET_FRAME_EXTENTS from " << manager();
  std::printf("[ frame ] %s: left %lu, right %lu, top %lu, bottom %lu\n", manager().c_str(),
              extents[0], extents[1], extents[2], extents[3]);
  const std::string release = debianRelease();
  const auto known = std::find_if(
      std::begin(knownFrames), std::end(knownFrames),
      [&](const FrameExtents& f) { return f.manager == manager() && f.release == release; });
  ASSERT_NE(known, std::end(knownFrames))
      << "no frame known for window manager " << manager() << " on " << release;
  EXPECT_EQ(extents, known->extents) << manager() << "'s frame (left, right, top, bottom)";
  const XWindowAttributes attributes = screen_->attributes();
  EXPECT_EQ(attributes.width, 264);
  EXPECT_EQ(attributes.height, 312);
}

// Task bars and docks find the program's icon and its desktop entry.
TEST_F(DesktopTest, TheWindowCarriesTheProgramsIconAndClass) {
  // _NET_WM_ICON: width, height, then the pixels, for each image in turn.
  const auto icon = x_->windowProperty(screen_->window(), x_->atom("_NET_WM_ICON"), XA_CARDINAL);
  std::vector<std::pair<unsigned long, unsigned long>> sizes;
  for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + icon[at] * icon[at + 1]) {
    sizes.emplace_back(icon[at], icon[at + 1]);
  }
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::pair(16UL, 16UL)), sizes.end());
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::pair(32UL, 32UL)), sizes.end());

  // WM_CLASS: the instance name, then the class name, each ended by a NUL.
  const std::string windowClass = x_->textProperty(screen_->window(), XA_WM_CLASS, XA_STRING);
  EXPECT_EQ(windowClass.substr(0, windowClass.find('\0')), "quorvane");
}

// The manager's own close command (as from its window menu or Alt+F4),
// asked for through the root window as pagers and task bars do.
TEST_F(DesktopTest, TheManagersCloseActionEndsWithStatusZero) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = screen_->window();
  event.xclient.message_type = x_->atom("_NET_CLOSE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager
  x_->succeeds([&] {
    XSendEvent(x_->get(), x_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  });
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

TEST_F(DesktopTest, AClickOnTheCloseButtonItDrawsAnywayEndsWithStatusZero) {
  if (!drawsCloseButton(manager())) {
    GTEST_SKIP() << manager() << " draws no close button";
  }
  // The close button sits at the right end of the title bar.
  const auto extents = frameExtents();
  ASSERT_EQ(extents.size(), 4U);
  int x = 0;
  int y = 0;
  Window child = None;
  XTranslateCoordinates(x_->get(), frameWindow(), x_->root(), 0, 0, &x, &y, &child);
  XWindowAttributes frame{};
  XGetWindowAttributes(x_->get(), frameWindow(), &frame);
  input_->movePointerTo({x + frame.width - 10, y + static_cast<int>(extents[2]) / 2});
  input_->click();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

}  // namespace
}  // namespace quorvane::e2e
