#include <QString>
#include <cstdio>

#include "display/platform/ending_line.h"

#include <windows.h>

namespace quorvane::display {

// The error output too, for a run from a console or under a test; the message
// box is what a person who started the program from the desktop sees. The box
// needs nothing of Qt's running: it also serves where Qt's platform never
// started.
void showEndingLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  const QString text = QString::fromStdString(line);
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Quorvane",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace quorvane::display
