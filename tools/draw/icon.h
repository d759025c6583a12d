// The program icon: a blank window (white page, cyan title strip, grey
// shadow) in three images, and its .ico file form; and the same window drawn
// anew at the larger theme sizes and as a scalable picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::pictures::icon {

struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(Rgb, Rgb) = default;
};

// A square palette picture with see-through pixels.
struct IconImage {
  int size = 0;                     // width and height in pixels
  int bitsPerPixel = 0;             // 1 (2 colours) or 4 (16 colours)
  std::vector<Rgb> palette;         // 2 or 16 entries
  std::vector<std::uint8_t> index;  // palette index per pixel, rows from the top
  std::vector<std::uint8_t> clear;  // 1 where the desktop shows through

  int at(int x, int y) const { return index[static_cast<std::size_t>(y * size + x)]; }
  bool isClear(int x, int y) const { return clear[static_cast<std::size_t>(y * size + x)] != 0; }
};

// 32 x 32 in 2 colours, 32 x 32 in 16 colours, 16 x 16 in 16 colours.
std::array<IconImage, 3> iconImages();

// The images as one .ico file, in the order given.
std::vector<std::uint8_t> encodeIco(const std::array<IconImage, 3>& images);

// The window of the 32 x 32 image laid out again for a square of `size`
// pixels (22 or more): edges on whole pixels, lines size / 32 pixels wide
// and at least one, so that no size is a scaled bitmap. At 32 it is the
// 32 x 32 image itself.
IconImage drawnIcon(int size);

// The same window as a scalable picture: filled paths on a 32-unit square.
std::string iconSvg();

}  // namespace quorvane::pictures::icon
