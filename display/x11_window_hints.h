#pragma once

class QWidget;

namespace quorvane::display {

// On the X11 window system, tells the window manager that `window` can be
// moved but not resized, minimised, maximised or closed, and that its frame
// has a border and a title bar only: no buttons, no window menu. To be
// called once the native window exists and before it is mapped. Does nothing
// on other platforms.
void applyFixedWindowHints(QWidget& window);

// Hands everything asked of the X server so far over to it at once. Does
// nothing on other platforms.
void flushWindowSystem();

}  // namespace quorvane::display
