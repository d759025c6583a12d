#pragma once

namespace quorvane::window {

// A frame picture's size in pixels: what every picture file holds, what the
// display box shows of its interior, and what the drawing program draws.
inline constexpr int frameWidth = 260;
inline constexpr int frameHeight = 310;

}  // namespace quorvane::window
