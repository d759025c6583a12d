// Random operator input through the real handlers and the real loop: every
// pass must start from a state the loop's rules can handle, and every frame
// shown must come from the frame table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "core/animation_loop.h"
#include "input/key_press.h"
#include "input/mouse_control.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

::testing::AssertionResult invariantsHold(const core::AnimationState& s) {
  const bool nValid = s.n == 1 || s.n == 0 || s.n == -1 || s.n == 3 || s.n == -2 || s.n == 2;
  if (s.l >= 0 && s.l <= 17 && (s.hl == 0 || s.hl == 1) && (s.m == 0 || s.m == 1) &&
      (s.mm == 0 || s.mm == 1) && !(s.m == 1 && s.mm == 1) && nValid) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "l " << s.l << " hl " << s.hl << " m " << s.m << " mm "
                                       << s.mm << " n " << s.n << " nm " << s.nm;
}

// A generator of operator input: any 16-bit key code, pointer moves inside
// and far outside the display box, clicks, and now and then an end (ESC or
// a double-click).
class RandomOperator {
 public:
  explicit RandomOperator(std::uint64_t seed) : random_(seed) {}

  // Scripts the input of pump number `pump` (counted from 1); returns how
  // many events it holds. Those that reach a handler are counted in
  // delivered().
  int scriptPump(FakeViewer& viewer, int pump) {
    const int events = eventsInPump();
    viewer.window.atPump(pump, [this, &viewer, events] {
      for (int i = 0; i < events; ++i) {
        ++delivered_;
        oneEvent(viewer);
      }
    });
    return events;
  }

  long delivered() const { return delivered_; }

 private:
  int eventsInPump() {
    const int kind = pick(0, 99);
    if (kind < 30) {
      return 0;  // an empty pump
    }
    if (kind < 85) {
      return pick(1, 3);
    }
    return pick(10, 200);  // a burst, as from key repeat or a fast pointer
  }

  void oneEvent(FakeViewer& viewer) {
    const int kind = pick(0, 99999);
    if (kind == 0) {
      input::DblClick(viewer.window);
    }
    if (kind == 1) {
      input::KeyPress(viewer.state, viewer.window, input::escapeKeyCode);
    }
    if (kind < 40000) {
      input::KeyPress(viewer.state, viewer.window, keyCode());
    } else if (kind < 95000) {
      const auto [x, y] = position();
      input::MouseMove(viewer.state, x, y);
    } else {
      input::Click(viewer.state);
    }
  }

  std::int16_t keyCode() {
    static constexpr char commands[] = {'-', '+', ',', '/', '*', '.', ' '};
    if (pick(0, 1) == 0) {
      return commands[pick(0, 6)];
    }
    std::int16_t code = 0;
    do {
      code = static_cast<std::int16_t>(pick(-32768, 32767));
    } while (code == input::escapeKeyCode);
    return code;
  }

  std::pair<float, float> position() {
    switch (pick(0, 3)) {
      case 0:  // the visible part of the box
        return {uniform(0.0F, 14.882792F), uniform(0.0F, 12.109375F)};
      case 1:  // the whole box
        return {uniform(0.0F, 14.882792F), uniform(0.0F, 29.84375F)};
      case 2:  // left of or above the box
        return {uniform(-300.0F, 14.0F), uniform(-300.0F, 12.0F)};
      default:  // far beyond the screen
        return {uniform(-5000.0F, 5000.0F), uniform(-5000.0F, 5000.0F)};
    }
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }

  std::mt19937_64 random_;
  long delivered_ = 0;
};

// The same input on every run, so that two runs test the same thing; set
// QUORVANE_RANDOM_SEED to try others, or to replay a failure.
constexpr std::uint64_t defaultSeed = 20261218;

std::uint64_t seedFromEnvironment() {
  if (const char* text = std::getenv("QUORVANE_RANDOM_SEED")) {
    return std::stoull(text);
  }
  return defaultSeed;
}

TEST(RandomInput, KeepsTheLoopsStateValidForAMillionEvents) {
  const std::uint64_t seed = seedFromEnvironment();
  SCOPED_TRACE("QUORVANE_RANDOM_SEED=" + std::to_string(seed));
  RandomOperator randomOperator(seed);

  constexpr long targetEvents = 1'000'000;
  constexpr int startUpPumps = 35;
  long scripted = 0;
  long passes = 0;
  int runs = 0;
  int ends = 0;
  int passesInDriveMode = 0;
  std::set<int> entriesShown;
  while (scripted < targetEvents) {
    FakeViewer viewer;
    ++runs;
    try {
      // Input during the start-up loads too, in any of their 35 pumps.
      for (int pump = 1; pump <= startUpPumps; ++pump) {
        scripted += randomOperator.scriptPump(viewer, pump);
      }
      viewer.loop.startUp();
      EXPECT_EQ(viewer.window.pumps(), startUpPumps);
      while (scripted < targetEvents) {
        ASSERT_TRUE(invariantsHold(viewer.state)) << "at the start of pass " << passes;
        passesInDriveMode += viewer.state.nm;
        scripted += randomOperator.scriptPump(viewer, viewer.window.pumps() + 1);
        viewer.loop.runPass();
        ++passes;
        const int shown = viewer.window.lastShownEntry();
        ASSERT_TRUE(shown >= 0 && shown < 36) << "entry " << shown;
        ASSERT_EQ(shown % 18, viewer.state.l);  // the pump after the show may switch the set
        entriesShown.insert(shown);
      }
    } catch (const ProgramEnded&) {
      ++ends;  // ESC or a double-click: start the viewer anew
    }
  }
  const long delivered = randomOperator.delivered();
  std::cout << scripted << " events scripted, " << delivered << " delivered, " << passes
            << " passes, " << runs << " runs, " << ends << " ends, " << passesInDriveMode
            << " passes in mouse-drive mode, seed " << seed << "\n";
  // Only an end loses input: the rest of its pump, and the later start-up
  // pumps of a run that ends while loading.
  EXPECT_GT(delivered, scripted * 95 / 100) << "scripted input that never reached a handler";
  EXPECT_GT(ends, 0);
  EXPECT_GT(passes, 10000);
  EXPECT_GT(passesInDriveMode, passes / 10);
  EXPECT_EQ(entriesShown.size(), 36U) << "not every frame-table entry was shown";
}

}  // namespace
}  // namespace quorvane::testing
