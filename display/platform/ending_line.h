#pragma once

#include <string>

namespace quorvane::display {

// Shows the line that ends the program ("quorvane: run-time error: ...",
// "quorvane: cannot open a display: ...", a lost window system) where the
// person who started it sees it: the error output on Linux; on Windows, where
// a windowed program has no console, a message box as well, and it returns
// once the box is closed. Every way the program ends with status 1 says its
// line through here; the caller ends the program after.
void showEndingLine(const std::string& line);

}  // namespace quorvane::display
