#pragma once

#include <exception>

#include "core/picture.h"

namespace quorvane::core {

// The four window operations that the animation loop and the input handlers
// call. The Qt window implements them; tests use a fake window.
class WindowOperations {
 public:
  static constexpr int holderCount = 36;

  WindowOperations() = default;
  WindowOperations(const WindowOperations&) = delete;
  WindowOperations& operator=(const WindowOperations&) = delete;
  virtual ~WindowOperations() = default;

  // Makes `picture` the display box's picture, drawn 1:1 at the top-left of
  // its interior. Showing the picture already shown is allowed.
  virtual void showPicture(Picture picture) = 0;

  // Delivers every waiting window event to its handler, in order of arrival,
  // and returns as soon as none is waiting. Never waits for an event.
  virtual void runEventPump() = 0;

  // Clears the window's own drawing surface and ends the program at once.
  // Called only from inside the event pump (ESC, double-click).
  [[noreturn]] void clearAndEnd() {
    clearSurfaceAndEnd();
    std::terminate();  // an implementation that returned would be a fault
  }

  // The picture loaded with image holder `Image<holderNumber>`, 1..36; a
  // holder number outside that range is a run-time error.
  virtual Picture pictureOfHolder(int holderNumber) const = 0;

 protected:
  // Implements clearAndEnd: must end the program (or, in a test window,
  // leave by an exception) and never return.
  virtual void clearSurfaceAndEnd() = 0;
};

}  // namespace quorvane::core
