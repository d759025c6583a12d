#pragma once

#include <cstdint>

#include "core/animation_state.h"
#include "core/window_operations.h"

namespace quorvane::input {

// Pacing count that every pointer move sets in mouse-drive mode.
inline constexpr std::int32_t driveModePaceLimit = 80000;

// The display box's Click handler: toggles mouse-drive mode, saving the run
// (n, mm, m) on entry and putting it back on leaving.
void Click(core::AnimationState& state);

// The display box's DblClick handler: ends the program.
[[noreturn]] void DblClick(core::WindowOperations& window);

// The display box's MouseMove handler. X and Y are in the box's user units.
// In normal mode the pointer sets the pace, k := X * 70 * Y; in mouse-drive
// mode a move down (or straight across) steps forward, a move up steps back.
// Which buttons and shift keys are held plays no part, so the box does not
// pass them. Throws core::RunTimeError when the pace product raises a
// floating-point fault.
void MouseMove(core::AnimationState& state, float x, float y);

// The normal-mode pace product X * 70 * Y, worked at double precision and
// rounded to single; throws core::RunTimeError when the product is not a
// number (an invalid operation) or lies beyond the single range (an overflow,
// or an infinite coordinate).
float paceFromPointer(float x, float y);

}  // namespace quorvane::input
