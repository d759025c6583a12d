#include "harness/compositor_pointer.h"

#include <algorithm>

namespace quorvane::e2e {

namespace {

// Whether the output shows something other than the desktop just right of
// and below `point` (a cursor's hot spot is its top-left).
bool cursorDrawnAt(const CompositorSession& session, ProgramScreen& output, ScreenPoint point) {
  const ProgramScreen::Image screen = output.captureWindow();
  if (screen.pixels.empty() || !session.desktopColour()) {
    return false;
  }
  const int x0 = std::min(point.x, screen.width - 8);
  const int y0 = std::min(point.y, screen.height - 8);
  for (int y = std::max(0, y0 - 8); y < std::min(y0 + 8, screen.height); ++y) {
    for (int x = std::max(0, x0 - 8); x < std::min(x0 + 8, screen.width); ++x) {
      if (screen.at(x, y) != *session.desktopColour()) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool placeCompositorPointer(const CompositorSession& session, XTestInput& input,
                            ProgramScreen& output, ScreenPoint point, Deadline deadline) {
  // Each move is through the X server before the next is sent, and the X
  // server hands the compositor the leave and the entry in that order.
  input.movePointerTo({CompositorSession::outputWidth + CompositorSession::margin / 2, point.y});
  input.movePointerTo(point);
  if (session.compositor() != Compositor::weston) {
    return true;
  }
  return output.waitForLook(deadline, [&] { return cursorDrawnAt(session, output, point); });
}

}  // namespace quorvane::e2e
