#pragma once

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/animation_loop.h"
#include "core/animation_state.h"
#include "core/frame_table.h"
#include "core/pacing_count.h"
#include "core/window_operations.h"

namespace quorvane::testing {

// Thrown by the fake window's end operation, so a test can see that the
// program would have ended there.
class ProgramEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "the program ended"; }
};

// A window that records what the animation does to it and runs scripted
// input inside its event pumps, pump by pump.
class FakeWindow : public core::WindowOperations {
 public:
  using Input = std::function<void()>;

  void showPicture(core::Picture picture) override;
  void runEventPump() override;
  core::Picture pictureOfHolder(int holderNumber) const override;

  // Runs `input` inside pump number `pumpNumber` (counted from 1).
  void atPump(int pumpNumber, Input input);
  // Runs `input` inside the next pump.
  void inNextPump(Input input) { atPump(pumps_ + 1, std::move(input)); }

  int pumps() const { return pumps_; }
  // Frame-table entries shown, in order (holder number - 1).
  const std::vector<int>& shownEntries() const { return shown_; }
  int lastShownEntry() const { return shown_.empty() ? -1 : shown_.back(); }
  // Every call in order: "load 3", "show 0", "pump 1", ...
  const std::vector<std::string>& calls() const { return calls_; }

 protected:
  void clearSurfaceAndEnd() override;

 private:
  std::multimap<int, Input> inputs_;
  std::vector<int> shown_;
  mutable std::vector<std::string> calls_;
  int pumps_ = 0;
};

// A pacing that makes no count and spends no time: it works out how many
// counts the real pacing count would make for each `k` it is given, and
// keeps the last figure.
class RecordingPacing : public core::Pacing {
 public:
  std::int64_t run(const core::PaceLimit& limit) override {
    lastCounts_ = core::PacingCount::countsFor(limit);
    return lastCounts_;
  }
  std::int64_t lastCounts() const { return lastCounts_; }

 private:
  std::int64_t lastCounts_ = -1;  // no Delay yet
};

// The animation as the window owns it: the state record, the frame table, a
// pacing that costs no time, the loop, and the fake window.
struct FakeViewer {
  core::AnimationState state;
  core::FrameTable frames;
  FakeWindow window;
  RecordingPacing pacing;
  core::AnimationLoop loop{state, frames, window, pacing};

  // Runs the start-up sequence, then `passes` passes.
  void startAndRun(int passes);
  // Runs `passes` passes and returns the entries they showed.
  std::vector<int> run(int passes);
};

}  // namespace quorvane::testing
