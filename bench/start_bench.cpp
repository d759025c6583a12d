// Prints how long the built viewer takes from its start to the first frame
// on screen, beside the same figure for a bare Qt window that shows one
// frame picture, started in turn on the same Xvfb with a window manager (the
// median of several starts each), and their ratio; then the viewer's peak
// memory after it has animated for a while.
//
//   quorvane_start_bench --program PATH --bare-window PATH --picture BMP [--starts N]

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "harness/program_screen.h"
#include "harness/running_program.h"
#include "harness/x_server_session.h"
#include "harness/xtest_input.h"

namespace {

using namespace quorvane::e2e;
using namespace std::chrono_literals;

// How long the viewer animates before its peak memory is read.
constexpr auto runningSpan = 5s;

struct Settings {
  std::string program;
  std::string bareWindow;
  std::string picture;
  int starts = 15;
};

// Start to first frame on screen, in milliseconds. The program ends before
// this returns: by ESC, or by SIGTERM where `endByEscape` is false.
double firstFrameMs(XServerSession& session, XConnection& x, XTestInput& input,
                    const std::vector<std::string>& command, const std::string& title,
                    bool endByEscape) {
  ProgramScreen screen(x);
  const auto startedAt = Clock::now();
  SpawnOptions options;
  options.environment = session.environment();
  options.ownProcessGroup = true;
  ChildProcess process(command, options);
  screen.findWindow(process, deadlineIn(120s), title);
  if (!screen.nextEntry(std::nullopt, deadlineIn(120s))) {
    throw std::runtime_error("no frame came on screen from " + command.front());
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count();
  if (endByEscape) {
    screen.waitForKeyboardFocus(deadlineIn(30s));
    input.tapKey(XK_Escape);
    process.waitUntil(deadlineIn(30s));
  }
  process.stop();
  return ms;
}

struct Figures {
  double median;
  double lowest;
  double highest;
};

Figures summary(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--program") {
      settings.program = argv[i + 1];
    } else if (option == "--bare-window") {
      settings.bareWindow = argv[i + 1];
    } else if (option == "--picture") {
      settings.picture = argv[i + 1];
    } else if (option == "--starts") {
      settings.starts = std::max(1, std::stoi(argv[i + 1]));
    }
  }
  if (settings.program.empty() || settings.bareWindow.empty() || settings.picture.empty()) {
    std::fprintf(stderr,
                 "usage: quorvane_start_bench --program PATH --bare-window PATH --picture BMP "
                 "[--starts N]\n");
    return 2;
  }

  try {
    XServerSession session;
    XConnection x(session.displayName());
    XTestInput input(x);
    input.movePointerTo({1023, 767});
    std::vector<double> viewerMs;
    std::vector<double> bareMs;
    // In turn, so that both see the same machine, busy or not.
    for (int start = 0; start < settings.starts; ++start) {
      viewerMs.push_back(
          firstFrameMs(session, x, input, {settings.program}, programTitle, /*endByEscape=*/true));
      bareMs.push_back(firstFrameMs(session, x, input, {settings.bareWindow, settings.picture},
                                    "bare Qt window", /*endByEscape=*/false));
    }
    const Figures viewer = summary(viewerMs);
    const Figures bare = summary(bareMs);
    std::printf(
        "start to first frame on screen (Xvfb + icewm, median of %d starts each): viewer %.0f ms "
        "(%.0f to %.0f), bare Qt window %.0f ms (%.0f to %.0f), ratio %.2f\n",
        settings.starts, viewer.median, viewer.lowest, viewer.highest, bare.median, bare.lowest,
        bare.highest, viewer.median / bare.median);

    RunningProgram running(settings.program, session.environment());
    ProgramScreen screen(x);
    screen.findWindow(running.process(), deadlineIn(120s));
    std::this_thread::sleep_for(runningSpan);
    std::printf("peak memory of the program (VmHWM after %lld s of animation): %.1f MiB\n",
                static_cast<long long>(runningSpan.count()),
                static_cast<double>(memoryOf(running.pid()).peakResidentKiB) / 1024.0);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start bench: %s\n", error.what());
    return 1;
  }
}
