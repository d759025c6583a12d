/*
 * Runs a program once on the current display and turns what its window shows into an exit status,
 * with exceptions from the session's steps reported as status 1.
 */
#include "harness/first_frame_check.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "harness/program_screen.h"
#include "harness/x_connection.h"

namespace quorvane::e2e {

int checkFirstFrame(const char* name, const char* what, const std::vector<std::string>& command,
                    SpawnOptions options, std::chrono::seconds limit) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) {
    std::fprintf(stderr, "%s: no DISPLAY; run it under quorvane_run_under_x\n", name);
    return 2;
  }
  // Lives outside the try block so that the handler can still print the program's error output.
  CaptureFile errors;
  try {
    XConnection x(display);
    ProgramScreen screen(x);
    options.stderrFd = errors.fd();
    ChildProcess program(command, options);
    // The window and the frame each get a deadline of their own, so a limit of 10 s allows up to
    // 20 s for the two waits.
    screen.findWindow(program, deadlineIn(limit));
    const std::optional<int> entry = screen.nextEntry(std::nullopt, deadlineIn(limit));
    program.stop();
    if (!entry) {
      std::fprintf(stderr, "%s showed no frame picture exactly\n%s", what, errors.text().c_str());
      return 1;
    }
    std::printf("%s showed frame-table entry %d exactly\n", what, *entry);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n%s", name, error.what(), errors.text().c_str());
    return 1;
  }
}

}  // namespace quorvane::e2e
