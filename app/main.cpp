// The valve-train viewer: one fixed window that animates the 36 frame
// pictures until ESC, a double-click or a close request ends it.

#include <QApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "display/form1.h"

namespace {

// How long to wait for the window manager to activate the new window before
// the animation starts anyway (some X servers run without a window manager).
constexpr std::chrono::milliseconds activationFallback{500};

}  // namespace

int main() {
  // A write to a window-system connection that broke would otherwise end the
  // program silently by SIGPIPE; ignored, the write fails, and the toolkit
  // reports the broken connection and ends the program with status 1.
  std::signal(SIGPIPE, SIG_IGN);

  // The program reads no command line: Qt sees only the program's name, so
  // options such as -style, -stylesheet or -reverse change nothing.
  char programName[] = "quorvane";
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};

  // On dense screens scale by a whole number only, so the line art stays crisp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication application(qtArgc, qtArgv);

  try {
    quorvane::display::Form1 form;
    form.show();
    form.waitForFirstActivation(activationFallback);
    // Runs here, on main's own stack, so that a run-time error unwinds to the
    // report below rather than through Qt's event dispatch.
    form.Activate();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorvane: run-time error: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
