#pragma once

#include <string>

namespace quorvane::display {

// Reports a line that ends the program ("quorvane: run-time error: ...") where
// the user sees it: the error output on Linux, a message box on Windows,
// where a windowed program has no console to write to.
void reportError(const std::string& line);

}  // namespace quorvane::display
