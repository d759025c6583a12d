// Turns outlines into one-pixel black lines: 8-connected, without gaps or
// doubled corners, every pixel within half a pixel of the true line.
#pragma once

#include <vector>

#include "tools/bmp/frame_bitmap.h"
#include "tools/draw/outline.h"

namespace quorvane::pictures {

struct Pixel {
  int x = 0;
  int y = 0;
  friend bool operator==(Pixel, Pixel) = default;
};

// The pixels of the outline in drawing order. Where the line runs flatter
// than 45 degrees it takes one pixel per column, the one nearest the line at
// the column's centre; where steeper, one per row. Corner points are always
// among the pixels.
std::vector<Pixel> pixelsOf(const Outline& outline);

// Blackens the outline's pixels; throws std::out_of_range if one lies off
// the picture.
void draw(FrameBitmap& picture, const Outline& outline);

}  // namespace quorvane::pictures
