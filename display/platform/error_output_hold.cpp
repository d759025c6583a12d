#include "display/platform/error_output_hold.h"

#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorvane::display {

#if defined(__linux__)

namespace {

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) {
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void ErrorOutputHold::begin() {
  if (original_ >= 0) {
    return;
  }
  // An unnamed file in memory: a pipe would fill up and stall the writer.
  const int kept = ::memfd_create("quorvane-held-errors", MFD_CLOEXEC);
  const int original = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0 || original < 0 || ::dup2(kept, STDERR_FILENO) < 0) {
    if (kept >= 0) {
      ::close(kept);
    }
    if (original >= 0) {
      ::close(original);
    }
    return;  // nothing held: the error output stays as it is
  }
  kept_ = kept;
  original_ = original;
}

void ErrorOutputHold::release() {
  if (original_ < 0) {
    return;
  }
  ::dup2(original_, STDERR_FILENO);
  char buffer[4096];
  off_t offset = 0;
  for (ssize_t got; (got = ::pread(kept_, buffer, sizeof buffer, offset)) > 0; offset += got) {
    writeAll(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
  }
  ::close(kept_);
  ::close(original_);
  kept_ = -1;
  original_ = -1;
}

void ErrorOutputHold::writeLine(const char* line) const {
  const int fd = original_ >= 0 ? original_ : STDERR_FILENO;
  writeAll(fd, line, std::strlen(line));
  writeAll(fd, "\n", 1);
}

#else

// Elsewhere nothing writes around Qt's messages: the error output is left as it is.
void ErrorOutputHold::begin() {}
void ErrorOutputHold::release() {}
void ErrorOutputHold::writeLine(const char* line) const {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

#endif

}  // namespace quorvane::display
