#pragma once

#include <string>

namespace quorvane::display {

// The messages that libraries under Qt give through a log of their own rather
// than Qt's (on Linux libwayland's, such as "XDG_RUNTIME_DIR is invalid or not
// set in the environment."): from routeLibraryMessages() on, each one comes to
// `take` as one line of text without its line end, on whatever thread the
// library said it. Where the system has no such library, nothing comes.
void routeLibraryMessages(void (*take)(const std::string& text));

}  // namespace quorvane::display
