// Prints how long the built viewer takes from its start to the first frame
// on screen (on Xvfb with a window manager; the median of several starts),
// and its peak memory after it has animated for a while.
//
//   quorvane_start_bench --program PATH [--starts N]

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// How long each start animates before its peak memory is read.
constexpr auto runningSpan = 5s;

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  int starts = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--program") {
      program = argv[i + 1];
    } else if (option == "--starts") {
      starts = std::max(1, std::stoi(argv[i + 1]));
    }
  }
  if (program.empty()) {
    std::fprintf(stderr, "usage: quorvane_start_bench --program PATH [--starts N]\n");
    return 2;
  }

  try {
    XServerSession session;
    XConnection x(session.displayName());
    XTestInput input(x);
    input.movePointerTo({1023, 767});
    std::vector<double> firstFrameMs;
    long peakKiB = 0;
    for (int start = 0; start < starts; ++start) {
      ProgramScreen screen(x);
      const auto startedAt = Clock::now();
      RunningProgram running(program, session.environment());
      screen.findWindow(running.process(), deadlineIn(120s));
      const auto first = screen.nextEntry(std::nullopt, deadlineIn(120s));
      if (!first) {
        std::fprintf(stderr, "start bench: no frame came on screen\n");
        return 1;
      }
      firstFrameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count());
      std::this_thread::sleep_for(runningSpan);
      peakKiB = std::max(peakKiB, memoryOf(running.pid()).peakResidentKiB);
      screen.waitForKeyboardFocus(deadlineIn(30s));
      input.tapKey(XK_Escape);
      running.process().waitUntil(deadlineIn(30s));
    }
    std::vector<double> sorted = firstFrameMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("start to first frame on screen (Xvfb + icewm): %.0f ms (median of %d starts; %.0f to %.0f ms)\n",
                sorted[sorted.size() / 2], starts, sorted.front(), sorted.back());
    std::printf("peak memory of the program (VmHWM after %lld s of animation): %.1f MiB\n",
                static_cast<long long>(runningSpan.count()), static_cast<double>(peakKiB) / 1024.0);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start bench: %s\n", error.what());
    return 1;
  }
}
