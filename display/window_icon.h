#pragma once

#include <QIcon>

namespace quorvane::display {

// The program's icon as the window hands it to the window system, for task
// bars and docks (_NET_WM_ICON on X11): a blank window, a white page under a
// cyan title strip, at 16 and 32 pixels.
QIcon programIcon();

}  // namespace quorvane::display
