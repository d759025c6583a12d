// The animated preview: the 36 frame pictures as a looping GIF, the large
// lift setting's turn of the camshaft and then the small one's, at the
// viewer's start-up pace of ten frames a second.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/bmp/frame_bitmap.h"

namespace quorvane::pictures {

// Hundredths of a second that each frame stays on screen.
inline constexpr int animationFrameDelay = 10;

// The GIF file's bytes, encoded through giflib: one two-colour frame per
// picture, in frame-table order, looping without end. Throws
// std::runtime_error with giflib's message if encoding fails.
std::vector<std::uint8_t> encodeAnimation(const std::array<FrameBitmap, 36>& pictures);

}  // namespace quorvane::pictures
