/*
 * Keeps the picture's pixels as one byte each in a single row-by-row array, with reads and writes
 * going through one bounds-checked index calculation.
 */
#include "tools/bmp/frame_bitmap.h"

#include <algorithm>
#include <string>

namespace quorvane::pictures {

FrameBitmap::FrameBitmap() : black_(static_cast<std::size_t>(width) * height, 0) {}

std::size_t FrameBitmap::indexOf(int x, int y) {
  if (!contains(x, y)) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the 260 x 310 picture");
  }
  // Rows lie end to end from the top, so pixel (3, 2) is at 2 * 260 + 3 = 523.
  return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
}

bool FrameBitmap::isBlack(int x, int y) const { return black_[indexOf(x, y)] != 0; }

void FrameBitmap::setBlack(int x, int y) { black_[indexOf(x, y)] = 1; }

int FrameBitmap::blackCount() const {
  return static_cast<int>(std::count(black_.begin(), black_.end(), std::uint8_t{1}));
}

}  // namespace quorvane::pictures
