#pragma once

class QWidget;

namespace quorvane::display {

// On the X11 window system, tells the window manager through the Motif hints
// that `window` can be moved but not resized, minimised, maximised or closed,
// and that its frame has a border and a title bar only: no buttons, no window
// menu. (The fixed size itself reaches the window manager from Qt, as equal
// minimum and maximum sizes.) To be called once the native window exists and
// before it is mapped. Does nothing on other platforms.
void applyFixedWindowHints(QWidget& window);

}  // namespace quorvane::display
