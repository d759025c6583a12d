#pragma once

#include "window/frame_size.h"

namespace quorvane::window {

// The window's interior: fixed, and covered by the display box.
inline constexpr int windowWidth = 264;
inline constexpr int windowHeight = 312;

// The display box Picture1: docked at the top of the window and taller than
// it, with a 2-pixel sunken edge around an interior of 260 x 764 pixels. Only
// the interior's top 310 rows lie inside the window: exactly one frame.
inline constexpr int boxWidth = 264;
inline constexpr int boxHeight = 768;
inline constexpr int boxEdge = 2;
inline constexpr int interiorWidth = boxWidth - 2 * boxEdge;
inline constexpr int interiorHeight = boxHeight - 2 * boxEdge;

// The box's user coordinate system spans the interior: left 0, top 0, this
// width and height. Pointer positions reach the mouse handlers in these units.
// The width is the single-precision value nearest 14.882792 (shown as
// 14.88279 to seven digits); the height is exact.
inline constexpr float userWidth = 14.882792F;
inline constexpr float userHeight = 29.84375F;

struct UserPosition {
  float x;
  float y;
};

// The user-unit position of the pixel on `column` and `row` of the box's
// interior, both counted from 0 at its top-left pixel. Positions outside the
// interior map with the same scale (negative to the left and above).
UserPosition toUserUnits(double column, double row);

}  // namespace quorvane::window
