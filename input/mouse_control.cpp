#include "input/mouse_control.h"

#include <cmath>
#include <string>

#include "core/run_time_error.h"

namespace quorvane::input {

void Click(core::AnimationState& state) {
  if (state.nm == 0) {
    state.n1 = state.n;
    state.mm1 = state.mm;
    state.m1 = state.m;
  }
  state.nm = static_cast<std::int16_t>((state.nm + 1) % 2);
  if (state.nm == 0) {
    state.n = state.n1;
    state.mm = state.mm1;
    state.m = state.m1;
  }
}

void DblClick(core::WindowOperations& window) { window.clearAndEnd(); }

float paceFromPointer(float x, float y) {
  // Halfway between the largest single and the next power of two: the least
  // magnitude that rounds to an infinite single, an overflow.
  constexpr double firstOverflow = 0x1.ffffffp127;
  const double wide = static_cast<double>(x) * static_cast<double>(70.0F) * static_cast<double>(y);
  // The faults are read from the product itself rather than from the
  // floating-point flags: an infinite coordinate gives an infinite product
  // and raises no flag, and a pacing count up to infinity would never end.
  // An invalid operation gives NaN, which fails the comparison too. (A
  // product divides nothing, so it cannot divide by zero.)
  if (!(std::fabs(wide) < firstOverflow)) {
    throw core::RunTimeError("floating-point fault in the pace product " + std::to_string(x) +
                             " * 70 * " + std::to_string(y));
  }
  return static_cast<float>(wide);
}

void MouseMove(core::AnimationState& state, float x, float y) {
  if (state.nm == 0) {
    state.k = paceFromPointer(x, y);
    return;
  }
  state.k = driveModePaceLimit;
  state.n = y >= state.yyy ? core::command::stopOrStepForward : core::command::stopOrStepBack;
  state.yyy = y;
}

}  // namespace quorvane::input
