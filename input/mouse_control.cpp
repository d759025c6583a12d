#include "input/mouse_control.h"

#include <cfenv>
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
  constexpr int faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  // volatile keeps the product and its rounding here, between the clearing
  // and the reading of the fault flags.
  volatile double wide = 0.0;
  volatile float pace = 0.0F;
  std::feclearexcept(faults);
  wide = static_cast<double>(x) * static_cast<double>(70.0F) * static_cast<double>(y);
  pace = static_cast<float>(wide);
  if (std::fetestexcept(faults) != 0) {
    throw core::RunTimeError("floating-point fault in the pace product " + std::to_string(x) +
                             " * 70 * " + std::to_string(y));
  }
  return pace;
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
