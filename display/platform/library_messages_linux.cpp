/*
 * Hooks libwayland's client log, formats each message into a string without its trailing line ends
 * and passes it to the one stored callback.
 */
#include <wayland-client-core.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "display/platform/library_messages.h"

namespace quorvane::display {

namespace {

void (*taker)(const std::string&) = nullptr;

// libwayland's log: a printf format and its arguments, the line end included.
void takeWaylandLog(const char* format, va_list arguments) {
  // Measuring uses up an argument list, so it runs on a copy and leaves the original for the
  // second vsnprintf.
  va_list measuring;
  va_copy(measuring, arguments);
  const int size = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (size < 0) {
    return;
  }
  std::vector<char> text(static_cast<std::size_t>(size) + 1);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  std::string line(text.data(), static_cast<std::size_t>(size));
  while (!line.empty() && line.back() == '\n') {
    line.pop_back();
  }
  taker(line);
}

}  // namespace

void routeLibraryMessages(void (*take)(const std::string& text)) {
  // Stored before the handler is installed, as takeWaylandLog calls through it.
  taker = take;
  wl_log_set_handler_client(takeWaylandLog);
}

}  // namespace quorvane::display
