#pragma once

#include <cstdint>

#include "core/animation_state.h"
#include "core/window_operations.h"

namespace quorvane::input {

inline constexpr std::int16_t escapeKeyCode = 27;

// The display box's KeyPress handler. ESC (code 27) ends the program; the
// seven command characters store a command into `n` or toggle the lift
// setting `hl`; every other character changes nothing. The code is only read.
void KeyPress(core::AnimationState& state, core::WindowOperations& window, std::int16_t keyCode);

}  // namespace quorvane::input
