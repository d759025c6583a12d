#include "display/platform/fixed_window_hints.h"

#include <QWidget>

#include <windows.h>

namespace quorvane::display {

// The thin frame of a fixed-size dialog; without it Windows gives the window a
// resizing border even though its minimum and maximum sizes are equal.
Qt::WindowFlags fixedFrameFlags() { return Qt::MSWindowsFixedSizeDialogHint; }

// Qt leaves the window menu out, and with it the minimise, maximise and
// close buttons, as the window asks for no window menu. The style is checked
// here once more before the window is shown, so that a caption with buttons
// or a resizing border can never appear.
void applyFixedWindowHints(QWidget& window) {
  auto* handle = reinterpret_cast<HWND>(window.winId());
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  constexpr LONG_PTR unwanted = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
  if ((style & unwanted) == 0) {
    return;
  }
  SetWindowLongPtrW(handle, GWL_STYLE, style & ~unwanted);
  SetWindowPos(handle, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quorvane::display
