#pragma once

#include <optional>

#include "core/animation_state.h"

namespace quorvane::web {

// When the passes run in a browser. A page whose thread never returned would
// freeze, so the page makes no busy count: the browser calls it once per
// display refresh, and a pass runs in the first of those frame callbacks at or
// after the time its pacing count would have taken on the desktop, 100 ns a
// count. So at most one pass runs per refresh, and the start pace (1000001
// counts) is ten passes a second.
class PassSchedule {
 public:
  // How long the pacing count up to `k` takes, in milliseconds: its counts
  // (k + 1 for a whole k, none for a negative one) at 100 ns each.
  static double countTime(const core::PaceLimit& k);

  // Whether the frame callback at `now` (milliseconds) runs a pass: always
  // before the first pass, and afterwards once the last pass's time is up.
  bool due(double now) const { return !dueAt_ || now >= *dueAt_; }

  // The pass that ran in the callback at `now` is to last `wait` ms. Its time
  // counts from when the pass before it was due, so that passes which wait for
  // the next refresh do not lose that time; a pass that comes later than a
  // whole wait (the page was hidden, the browser was busy) counts from `now`.
  void passRan(double now, double wait);

 private:
  std::optional<double> dueAt_;
};

}  // namespace quorvane::web
