// A frame picture as the viewer stores it: 260 x 310 pixels, one bit each,
// black line art on white, and its exact 11222-byte BMP form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "window/frame_file.h"

namespace quorvane::pictures {

// One frame picture: every pixel is black (the drawing) or white (the page).
// Pixel (0, 0) is the top-left one; y grows downward.
class FrameBitmap {
 public:
  static constexpr int width = window::frame_file::width;
  static constexpr int height = window::frame_file::height;

  FrameBitmap();  // all white

  static bool contains(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }

  // Both throw std::out_of_range for a pixel outside the picture.
  bool isBlack(int x, int y) const;
  void setBlack(int x, int y);

  int blackCount() const;

  friend bool operator==(const FrameBitmap&, const FrameBitmap&) = default;

 private:
  static std::size_t indexOf(int x, int y);
  std::vector<std::uint8_t> black_;  // 1 = black, row after row from the top
};

// A file that is not exactly the frame picture form. The message names the
// file and the field that is wrong.
using BmpFormatError = window::frame_file::FormatError;

// The 11222 bytes of the picture: 14-byte file header, 40-byte information
// header, palette (0 black, 1 white), then rows bottom-up, 36 bytes each,
// padding bits zero.
std::vector<std::uint8_t> encodeBmp(const FrameBitmap& picture);

// Reads only that exact form; anything else throws BmpFormatError naming
// `name` and the offending field.
FrameBitmap decodeBmp(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads a file and decodes it as above; an unreadable file also throws
// BmpFormatError.
FrameBitmap readBmpFile(const std::filesystem::path& file);

}  // namespace quorvane::pictures
