// Prints how long the built viewer takes from its start to the first frame
// on screen, beside the same figure for a bare Qt window that shows one
// frame picture, started in turn on the same Xvfb with a window manager: the
// median of each, and the median and quartiles of the paired ratios (each
// viewer start over the bare window's start right after it). Then both run
// side by side, the viewer animating, and their peak resident and private
// dirty memory are printed together.
//
//   quorvane_start_bench --program PATH --bare-window PATH --picture BMP [--starts N]
//   (41 starts each by default)

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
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

// How long the desktop settles before each start: the X server and the window
// manager are still taking the previous program's window down for a while
// after it has ended, and a start in the middle of that pays for it.
constexpr auto settleSpan = 250ms;

struct Settings {
  std::string program;
  std::string bareWindow;
  std::string picture;
  int starts = 41;
};

// Start to first frame on screen, in milliseconds. The program ends before
// this returns: by ESC, or by SIGTERM where `endByEscape` is false.
double firstFrameMs(XServerSession& session, XConnection& x, XTestInput& input,
                    const std::vector<std::string>& command, const std::string& title,
                    bool endByEscape) {
  std::this_thread::sleep_for(settleSpan);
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

// The lowest, the quartiles and the highest of some figures.
struct Spread {
  double lowest;
  double lower;
  double median;
  double upper;
  double highest;
};

Spread spreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto at = [&](double fraction) {
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) +
                                           0.5)];
  };
  return {values.front(), at(0.25), at(0.5), at(0.75), values.back()};
}

// The memory that is the process's own: the pages it has written and shares
// with no other process (heap, stacks, written data), in kibibytes, from
// /proc/<pid>/smaps_rollup; 0 if the process is gone.
long privateDirtyKiB(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  long total = 0;
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    std::string name;
    long value = 0;
    fields >> name >> value;
    if (name == "Private_Dirty:") {
      total += value;
    }
  }
  return total;
}

double mebibytes(long kibibytes) { return static_cast<double>(kibibytes) / 1024.0; }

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

  // A program file just written by the linker is still dirty in the page
  // cache, and its mapped pages would count as the program's own private
  // dirty memory until they reach the disk.
  ::sync();
  try {
    XServerSession session;
    XConnection x(session.displayName());
    XTestInput input(x);
    input.movePointerTo({1023, 767});
    std::vector<double> viewerMs;
    std::vector<double> bareMs;
    std::vector<double> ratios;
    // In turn, so that both see the same machine, busy or not.
    for (int start = 0; start < settings.starts; ++start) {
      viewerMs.push_back(
          firstFrameMs(session, x, input, {settings.program}, programTitle, /*endByEscape=*/true));
      bareMs.push_back(firstFrameMs(session, x, input, {settings.bareWindow, settings.picture},
                                    "bare Qt window", /*endByEscape=*/false));
      ratios.push_back(viewerMs.back() / bareMs.back());
    }
    const Spread viewer = spreadOf(viewerMs);
    const Spread bare = spreadOf(bareMs);
    const Spread ratio = spreadOf(ratios);
    std::printf(
        "start to first frame on screen (Xvfb + icewm, %d starts each, in turn): viewer %.0f ms "
        "(%.0f to %.0f), bare Qt window %.0f ms (%.0f to %.0f); paired ratio viewer/bare: median "
        "%.2f (quartiles %.2f to %.2f)\n",
        settings.starts, viewer.median, viewer.lowest, viewer.highest, bare.median, bare.lowest,
        bare.highest, ratio.median, ratio.lower, ratio.upper);

    // Side by side: the viewer animating, the bare window showing its picture.
    RunningProgram running(settings.program, session.environment());
    ProgramScreen screen(x);
    screen.findWindow(running.process(), deadlineIn(120s));
    SpawnOptions bareOptions;
    bareOptions.environment = session.environment();
    bareOptions.ownProcessGroup = true;
    ChildProcess bareWindow({settings.bareWindow, settings.picture}, bareOptions);
    ProgramScreen bareScreen(x);
    bareScreen.findWindow(bareWindow, deadlineIn(120s), "bare Qt window");
    std::this_thread::sleep_for(runningSpan);
    const long viewerPeak = memoryOf(running.pid()).peakResidentKiB;
    const long barePeak = memoryOf(bareWindow.pid()).peakResidentKiB;
    const long viewerDirty = privateDirtyKiB(running.pid());
    const long bareDirty = privateDirtyKiB(bareWindow.pid());
    bareWindow.stop();
    std::printf(
        "peak resident memory (VmHWM, side by side after %lld s, the viewer animating): "
        "viewer %.1f MiB, bare Qt window %.1f MiB, ratio %.2f\n",
        static_cast<long long>(runningSpan.count()), mebibytes(viewerPeak), mebibytes(barePeak),
        static_cast<double>(viewerPeak) / static_cast<double>(barePeak));
    std::printf(
        "private dirty memory (smaps_rollup, the same moment): viewer %.1f MiB, bare Qt "
        "window %.1f MiB, difference %+.2f MiB\n",
        mebibytes(viewerDirty), mebibytes(bareDirty), mebibytes(viewerDirty - bareDirty));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start bench: %s\n", error.what());
    return 1;
  }
}
