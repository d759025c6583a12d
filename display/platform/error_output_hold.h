#pragma once

namespace quorvane::display {

// Holds the error output back while Qt opens its platform. The libraries
// under Qt write some complaints of their own straight to it (libwayland's
// "XDG_RUNTIME_DIR is invalid or not set"), around Qt's messages; where no
// platform starts, the program's one line must stand alone, and where one
// does, what was held is written out after all.
class ErrorOutputHold {
 public:
  ErrorOutputHold() = default;
  ErrorOutputHold(const ErrorOutputHold&) = delete;
  ErrorOutputHold& operator=(const ErrorOutputHold&) = delete;

  // From here on, writes to the error output are kept aside.
  void begin();
  // The error output as it was again, with what was kept written to it.
  void release();
  // Writes `line` and a line end to the error output as it was before
  // begin(), dropping what was kept; safe on the way out of the program.
  void writeLine(const char* line) const;

 private:
  int original_ = -1;  // the error output before begin(); -1 when not held
  int kept_ = -1;      // where writes go meanwhile
};

}  // namespace quorvane::display
