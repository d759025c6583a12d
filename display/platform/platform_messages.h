#pragma once

namespace quorvane::display {

// Routes Qt's own messages, and those the libraries under Qt give through a
// log of their own (libwayland's), so that losing the window system ends the
// program with one plain line and status 1, not with Qt's abort:
// - while Qt opens its platform (between the two calls below), its account of
//   each platform it tries is held back, and so are its other messages and
//   the libraries', in their order; if none starts, the line
//   "quorvane: cannot open a display: ..." names what was tried and why it
//   failed, and the program leaves with status 1 at once;
// - later, a broken connection to the window system is said once, under
//   the program's name, and the program leaves with status 1;
// - any other fatal message of Qt's is said on one line as a run-time
//   error, with status 1.
// Each of these lines is shown through showEndingLine (ending_line.h): on
// Windows in a message box as well. Every other message goes to Qt's own
// handler as before. The error output itself is never held or moved, so
// what is written to it straight (a crash's report, a sanitizer's) shows at
// once, start or no start.

// Before the QApplication is made. Where the program was handed a Wayland
// connection that Qt would not look for, it also puts Wayland first in Qt's
// list of platforms (see platformListFor).
void routeQtMessages();

// Once the QApplication stands: a platform started, so the held-back account
// of the ones that failed before it is dropped, and the other messages held
// meanwhile are written out in their order.
void platformStarted();

}  // namespace quorvane::display
