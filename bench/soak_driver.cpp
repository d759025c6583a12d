// Soak: drives the built viewer on a private X server with random real keys
// (never ESC), pointer moves and clicks (never a double-click) for a set
// time, then tells whether it is still alive and still animating, and how
// its memory went.
//
//   quorvane_soak --program PATH [--seconds N] [--seed S] [--max-growth-kib K]
//
// Exit status 0 when the program outlived the soak, its resident memory grew
// by no more than K KiB (1024 unless told) from the start of the soak to its
// end, it animates forward after "+", and it ends with status 0 on ESC. The
// same seed drives the same input, so a failure can be replayed.

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "harness/frame_pictures.h"
#include "harness/program_screen.h"
#include "harness/running_program.h"
#include "harness/x_server_session.h"
#include "harness/xtest_input.h"

namespace {

using namespace quorvane::e2e;
using namespace std::chrono_literals;

// The input of every run unless --seed picks another.
constexpr std::uint64_t defaultSeed = 20261218;

struct Settings {
  std::string program;
  std::chrono::seconds duration{600};
  std::uint64_t seed = defaultSeed;
  // The most the resident memory may grow over the soak. The viewer makes
  // nothing after start-up, so what it gains is the toolkit's caches
  // settling, tens of KiB; a leak of a few bytes per event or pass passes it.
  long maxGrowthKiB = 1024;
};

Settings parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      throw std::invalid_argument("missing value after " + option);
    }
    const std::string value = argv[++i];
    if (option == "--program") {
      settings.program = value;
    } else if (option == "--seconds") {
      settings.duration = std::chrono::seconds(std::stol(value));
    } else if (option == "--seed") {
      settings.seed = std::stoull(value);
    } else if (option == "--max-growth-kib") {
      settings.maxGrowthKiB = std::stol(value);
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  if (settings.program.empty()) {
    throw std::invalid_argument(
        "usage: quorvane_soak --program PATH [--seconds N] [--seed S] [--max-growth-kib K]");
  }
  return settings;
}

// Every key the soak may press: all printable characters, the keypad, and
// the editing and movement keys. ESC is left out: it would end the run.
std::vector<KeySym> soakKeys() {
  std::vector<KeySym> keys;
  for (KeySym printable = XK_space; printable <= XK_asciitilde; ++printable) {
    keys.push_back(printable);  // Latin-1 keysyms are the character codes
  }
  for (KeySym digit = XK_KP_0; digit <= XK_KP_9; ++digit) {
    keys.push_back(digit);
  }
  for (KeySym other : {XK_KP_Add, XK_KP_Subtract, XK_KP_Multiply, XK_KP_Divide, XK_KP_Decimal,
                       XK_KP_Enter, XK_Return, XK_BackSpace, XK_Tab, XK_Delete, XK_Left, XK_Right,
                       XK_Up, XK_Down, XK_Home, XK_End}) {
    keys.push_back(other);
  }
  return keys;
}

// Clicks further apart than any double-click time.
constexpr auto clickSeparation = 1200ms;

struct Tally {
  long keys = 0;
  long moves = 0;
  long clicks = 0;
  long total() const { return keys + moves + clicks; }
};

void printMemory(const char* when, const MemoryFigures& memory) {
  std::printf("soak: memory at %s: VmRSS %ld KiB, VmHWM %ld KiB\n", when, memory.residentKiB,
              memory.peakResidentKiB);
}

int soak(const Settings& settings) {
  std::printf("soak: seed %llu, %lld s\n", static_cast<unsigned long long>(settings.seed),
              static_cast<long long>(settings.duration.count()));
  std::mt19937_64 random(settings.seed);
  const std::vector<KeySym> keys = soakKeys();

  XServerSession session;
  XConnection x(session.displayName());
  XTestInput input(x);
  input.movePointerTo({1023, 767});
  ProgramScreen screen(x);
  RunningProgram program(settings.program, session.environment());
  screen.findWindow(program.process(), deadlineIn(120s));
  if (!screen.waitForKeyboardFocus(deadlineIn(120s)) ||
      screen.entrySequence(3, deadlineIn(60s)).size() < 3) {
    std::printf("soak: FAILED: the program did not start animating\n");
    return 1;
  }
  const MemoryFigures atStart = memoryOf(program.pid());
  printMemory("start", atStart);

  Tally tally;
  auto lastClick = Clock::now() - clickSeparation;
  const auto startedAt = Clock::now();
  const auto endAt = startedAt + settings.duration;
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> column(0, 259);
  std::uniform_int_distribution<int> row(0, 309);
  std::uniform_int_distribution<int> anywhereX(0, 1023);
  std::uniform_int_distribution<int> anywhereY(0, 767);
  std::uniform_int_distribution<std::size_t> anyKey(0, keys.size() - 1);
  std::uniform_int_distribution<int> burstLength(1, 30);
  std::uniform_int_distribution<int> pauseMs(0, 40);

  while (Clock::now() < endAt) {
    if (!program.process().running()) {
      std::printf("soak: FAILED: the program ended during the soak (%s)\n%s",
                  program.process().poll()->describe().c_str(), program.errorOutput().c_str());
      return 1;
    }
    // A burst of events with no pause between them, so that many arrive in
    // one pass; then a pause, sometimes long enough for empty pumps.
    const int burst = percent(random) < 20 ? burstLength(random) : 1;
    for (int i = 0; i < burst; ++i) {
      const int choice = percent(random);
      if (choice < 55) {
        input.tapKey(keys[anyKey(random)]);
        ++tally.keys;
      } else if (choice < 80) {
        input.movePointerTo(screen.pointInBox(column(random), row(random)));
        ++tally.moves;
      } else if (choice < 95) {
        input.movePointerTo({anywhereX(random), anywhereY(random)});
        ++tally.moves;
      } else if (Clock::now() - lastClick > clickSeparation) {
        // Clicks land inside the box only: a click elsewhere could take the
        // keyboard focus away from the window.
        input.movePointerTo(screen.pointInBox(column(random), row(random)));
        input.click();
        lastClick = Clock::now();
        ++tally.clicks;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
  }
  const double drivenSeconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
  std::printf("soak: events driven: %ld in %.1f s (%ld keys, %ld pointer moves, %ld clicks)\n",
              tally.total(), drivenSeconds, tally.keys, tally.moves, tally.clicks);

  // Out of mouse-drive mode (an odd number of clicks left it on), then a
  // forward run: the frames must go on changing.
  if (tally.clicks % 2 != 0) {
    std::this_thread::sleep_for(clickSeparation);
    input.movePointerTo(screen.pointInBox(130, 150));
    input.click();
    // The window manager may hold a click back and replay it later; a key
    // sent at once could then reach the viewer before the click, and the
    // click's restore of the run would undo it.
    std::this_thread::sleep_for(clickSeparation);
  }
  input.tapKey(XK_plus);
  const bool alive = program.process().running();
  // The pass under way when "+" came may still show one frame of the run
  // before, so the changes are judged from the second one on.
  const std::vector<int> entries = screen.entrySequence(6, deadlineIn(60s));
  bool forward = entries.size() == 6;
  for (std::size_t i = 2; i < entries.size(); ++i) {
    forward = forward && frameStep(entries[i - 1], entries[i]) > 0;
  }
  const MemoryFigures atEnd = memoryOf(program.pid());
  printMemory("end", atEnd);
  const long growthKiB = atEnd.residentKiB - atStart.residentKiB;
  const bool memoryBounded = atEnd.residentKiB > 0 && growthKiB <= settings.maxGrowthKiB;
  std::printf("soak: memory drift: VmRSS %+ld KiB over the soak (bound %+ld KiB): %s\n", growthKiB,
              settings.maxGrowthKiB, memoryBounded ? "within" : "BEYOND");
  std::printf("soak: still running: %s\n", alive ? "yes" : "no");
  std::printf("soak: still animating forward after \"+\": %s (entries", forward ? "yes" : "no");
  for (const int entry : entries) {
    std::printf(" %d", entry);
  }
  std::printf(")\n");

  input.tapKey(XK_Escape);
  const auto status = program.process().waitUntil(deadlineIn(30s));
  std::printf("soak: ESC ended it: %s\n", status ? status->describe().c_str() : "no");
  const bool clean = status && status->isSuccess();
  if (!alive || !memoryBounded || !forward || !clean) {
    std::printf("soak: FAILED\n%s", program.errorOutput().c_str());
    return 1;
  }
  std::printf("soak: passed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return soak(parse(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "soak: %s\n", error.what());
    return 2;
  }
}
