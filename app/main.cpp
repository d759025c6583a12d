// The valve-train viewer: one fixed window that animates the 36 frame
// pictures until ESC, a double-click or a close request ends it.

#include <QApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "display/form1.h"
#include "display/platform/ending_line.h"
#include "display/platform/platform_messages.h"
#include "display/platform/whole_scale.h"

namespace {

// How long to wait for the window manager to activate the new window before
// the animation starts anyway (some X servers run without a window manager).
constexpr std::chrono::milliseconds activationFallback{500};

}  // namespace

// Qt's Windows entry point calls main with the command line, which is not read.
int main(int /*argc*/, char** /*argv*/) {
  // A write to a window-system connection that broke would otherwise end the
  // program silently by SIGPIPE; ignored, the write fails, and the broken
  // connection ends the program with its one line and status 1.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif

  // Qt opens the window system of its own choice (QT_QPA_PLATFORM, where the
  // user set it, or its own list); with none to open, one plain line says
  // what was tried, in place of Qt's abort.
  quorvane::display::routeQtMessages();

  // The program reads no command line: Qt sees only the program's name, so
  // options such as -platform, -style or -reverse change nothing.
  char programName[] = "quorvane";
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};

  // On dense screens scale by a whole number only, so the line art stays crisp.
  quorvane::display::roundScaleBeforeStart();
  // The desktop entry's name, which task bars and docks match with the entry
  // and its icon: the app id on Wayland (on X11 the window class, from the
  // program's name, is the same word).
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
  QApplication application(qtArgc, qtArgv);
  quorvane::display::platformStarted();
  quorvane::display::runAtWholeScale();
  try {
    quorvane::display::Form1 form;
    form.show();
    form.waitForFirstActivation(activationFallback);
    // Runs here, on main's own stack, so that a run-time error unwinds to the
    // report below rather than through Qt's event dispatch.
    form.Activate();
  } catch (const std::exception& error) {
    quorvane::display::showEndingLine(std::string("quorvane: run-time error: ") + error.what());
    return EXIT_FAILURE;
  }
}
