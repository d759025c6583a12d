#pragma once

#include <Qt>

class QWidget;

namespace quorvane::display {

// The window flags that give the window a thin, fixed frame on this window
// system, added to those of a window with a text-only title bar. Empty where
// the frame is asked for through window hints instead.
Qt::WindowFlags fixedFrameFlags();

// Tells the window system that `window` can be moved but not resized,
// minimised, maximised or closed, and that its frame has a border and a
// title bar only: no buttons, no window menu. (The fixed size itself reaches
// the window system from Qt, as equal minimum and maximum sizes.) To be
// called once the native window exists and before it is mapped. Does nothing
// where the window system draws no frame (Wayland).
void applyFixedWindowHints(QWidget& window);

}  // namespace quorvane::display
