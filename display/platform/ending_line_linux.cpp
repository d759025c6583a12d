#include <unistd.h>

#include <cerrno>

#include "display/platform/ending_line.h"

namespace quorvane::display {

// One write of the whole line where it fits, so that it stays in one piece
// beside what other threads write; a write a signal cuts short goes on.
void showEndingLine(const std::string& line) {
  const std::string text = line + "\n";
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace quorvane::display
