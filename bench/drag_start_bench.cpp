// How much of a title-bar drag's start each compositor loses: the press on
// the title strip and, right after it, an 80-pixel drag to the right in ten
// steps 10 ms apart, as a quick hand makes it. A compositor that moves the
// window from where the pointer is when the program's move request reaches
// it, rather than from the press, leaves the window short by what the
// pointer went before that. Prints, per compositor, the pixels lost in each
// run and their median, and the median time from the compositor's sending
// the press to its receiving the move request, from its protocol log. The program reads its events
// once per pass: at the start pace a pass takes about 0.1 s; with --fast-pace the pointer first
// crosses the picture's top-left corner, which makes the passes as short as
// the display's refresh.
//   quorvane_drag_start_bench --program PATH [--runs N] [--fast-pace]
//                             [weston|sway|kwin|mutter ...]

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/compositor_session.h"
#include "harness/program_screen.h"
#include "harness/running_program.h"
#include "harness/xtest_input.h"

using namespace quorvane::e2e;
using namespace std::chrono_literals;

namespace {

constexpr int dragLength = 80;

// The interior's place once it has not changed over three looks.
std::optional<ScreenPoint> settledOrigin(ProgramScreen& screen) {
  ScreenPoint last{-1, -1};
  int same = 0;
  const Deadline deadline = deadlineIn(60s);
  while (same < 3 && Clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    if (!screen.locateInterior()) {
      same = 0;
      continue;
    }
    const ScreenPoint now = screen.interiorOrigin();
    same = now.x == last.x && now.y == last.y ? same + 1 : 0;
    last = now;
  }
  return same >= 3 ? std::optional(last) : std::nullopt;
}

// From the compositor's protocol log (WAYLAND_DEBUG=server, each line
// stamped in milliseconds): how long after it sent the first button press it
// received the move request.
std::optional<double> pressToMoveRequest(const std::string& log) {
  std::istringstream lines(log);
  std::string line;
  std::optional<double> pressedAt;
  while (std::getline(lines, line)) {
    if (line.size() < 3 || line[0] != '[') {
      continue;
    }
    const double stamp = std::strtod(line.c_str() + 1, nullptr);
    if (!pressedAt && line.find(".button(") != std::string::npos &&
        line.find(", 272, 1)") != std::string::npos) {
      pressedAt = stamp;
    } else if (pressedAt &&
               (line.find("xdg_toplevel@") != std::string::npos ||
                line.find("xdg_toplevel#") != std::string::npos) &&  // Debian 13's form
               line.find(".move(") != std::string::npos) {
      return stamp - *pressedAt;
    }
  }
  return std::nullopt;
}

struct DragResult {
  int lostPixels = 0;
  std::optional<double> requestMs;
};

// One drag; what it lost, or nullopt if the run went wrong.
std::optional<DragResult> lostInOneDrag(const std::string& program, Compositor compositor,
                                        bool fastPace) {
  CompositorSession session(compositor, 1, {"WAYLAND_DEBUG=server"});
  XConnection x(session.xDisplayName());
  XTestInput input(x);
  ProgramScreen screen(x);
  screen.watchWindow(session.outputWindow());
  // Out of the output and back, so that the compositor's pointer is where
  // the X pointer is.
  input.movePointerTo({CompositorSession::outputWidth + 10, 700});
  std::this_thread::sleep_for(100ms);
  input.movePointerTo({CompositorSession::outputWidth - 1, 700});
  RunningProgram running(program, session.clientEnvironment());
  const auto before = settledOrigin(screen);
  if (!before) {
    return std::nullopt;
  }
  if (fastPace) {
    input.movePointerTo({before->x + 2, before->y + 2});
    std::this_thread::sleep_for(300ms);
  }
  // On the title strip, 26 pixels tall above the box's edge.
  const ScreenPoint grip{before->x + 80, before->y - InteriorCapture::boxEdge - 13};
  input.movePointerTo(grip);
  std::this_thread::sleep_for(300ms);
  input.pressButton();
  for (int step = 1; step <= 10; ++step) {
    std::this_thread::sleep_for(10ms);
    input.movePointerTo({grip.x + dragLength * step / 10, grip.y});
  }
  std::this_thread::sleep_for(300ms);
  input.releaseButton();
  input.movePointerTo({CompositorSession::outputWidth - 1, CompositorSession::outputHeight - 1});
  const auto after = settledOrigin(screen);
  if (!after) {
    return std::nullopt;
  }
  return DragResult{dragLength - (after->x - before->x), pressToMoveRequest(session.log())};
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  int runs = 5;
  bool fastPace = false;
  std::vector<Compositor> compositors;
  const std::map<std::string, Compositor> byName{{"weston", Compositor::weston},
                                                 {"sway", Compositor::sway},
                                                 {"kwin", Compositor::kwin},
                                                 {"mutter", Compositor::mutter}};
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (argument == "--runs" && i + 1 < argc) {
      runs = std::stoi(argv[++i]);
    } else if (argument == "--fast-pace") {
      fastPace = true;
    } else if (byName.count(argument) != 0) {
      compositors.push_back(byName.at(argument));
    } else {
      std::fprintf(
          stderr,
          "usage: %s --program PATH [--runs N] [--fast-pace] [weston|sway|kwin|mutter ...]\n",
          argv[0]);
      return 2;
    }
  }
  if (program.empty()) {
    std::fprintf(stderr, "--program is needed\n");
    return 2;
  }
  if (compositors.empty()) {
    compositors = {Compositor::weston, Compositor::sway, Compositor::kwin, Compositor::mutter};
  }
  for (const Compositor compositor : compositors) {
    std::vector<int> lost;
    std::vector<double> delays;
    std::string each;
    for (int run = 0; run < runs; ++run) {
      const auto result = lostInOneDrag(program, compositor, fastPace);
      each += ' ';
      each += result ? std::to_string(result->lostPixels) : "?";
      if (result) {
        lost.push_back(result->lostPixels);
        if (result->requestMs) {
          delays.push_back(*result->requestMs);
        }
      }
    }
    std::sort(lost.begin(), lost.end());
    std::sort(delays.begin(), delays.end());
    const std::string median = lost.empty() ? "?" : std::to_string(lost[lost.size() / 2]);
    const std::string delay =
        delays.empty() ? "?" : std::to_string(static_cast<int>(delays[delays.size() / 2] + 0.5));
    std::printf(
        "drag start on %s, %s pace: median %s of %d px lost (runs:%s); the move request came "
        "%s ms after the press (median)\n",
        nameOf(compositor).c_str(), fastPace ? "fast" : "start", median.c_str(), dragLength,
        each.c_str(), delay.c_str());
  }
  return 0;
}
