#pragma once

namespace quorvane::display {

// Routes Qt's own messages so that losing the window system ends the program
// with one plain line and status 1, not with Qt's abort:
// - while Qt opens its platform (between the two calls below), its account of
//   each platform it tries is held back, and so is the error output (where
//   the libraries under Qt write for themselves); if none starts, it prints
//   "quorvane: cannot open a display: ..." naming what was tried and why it
//   failed, and leaves with status 1 at once;
// - later, a broken connection to the window system is printed once, under
//   the program's name, and the program leaves with status 1;
// - any other fatal message of Qt's is printed on one line as a run-time
//   error, with status 1.
// Every other message goes to Qt's own handler as before.

// Before the QApplication is made. Where the program was handed a Wayland
// connection that Qt would not look for, it also puts Wayland first in Qt's
// list of platforms (see platformListFor).
void routeQtMessages();

// Once the QApplication stands: a platform started, so the held-back account
// of the ones that failed before it is dropped, and the error output and the
// other messages held meanwhile are written out.
void platformStarted();

}  // namespace quorvane::display
