#include "display/frame_picture.h"

#include <QImage>
#include <array>

#include "core/run_time_error.h"
#include "window/frame_file.h"

namespace quorvane::display {

namespace {

using namespace window::frame_file;

// A stored byte as the bitmap holds it: the file's set bits are white and
// its leftmost pixel is the top bit; the bitmap's set bits are black and its
// leftmost pixel is the lowest bit.
constexpr std::array<std::uint8_t, 256> bitmapBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned stored = 0; stored < 256; ++stored) {
    unsigned reversed = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      reversed |= ((stored >> bit) & 1U) << (7 - bit);
    }
    table[stored] = static_cast<std::uint8_t>(~reversed & 0xFFU);
  }
  return table;
}();

}  // namespace

FramePicture FramePicture::decode(std::span<const std::uint8_t> file, const std::string& name) {
  try {
    check(file, name);
  } catch (const FormatError& error) {
    throw core::RunTimeError(std::string("frame picture ") + error.what());
  }
  QImage bits(width, height, QImage::Format_MonoLSB);
  bits.fill(0);  // the row padding right of the picture stays clear
  bits.setColor(0, QColor(Qt::color0).rgb());
  bits.setColor(1, QColor(Qt::color1).rgb());
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* stored = file.data() + storedRowOffset(y);
    uchar* row = bits.scanLine(y);
    for (std::size_t i = 0; i < usedRowBytes; ++i) {
      row[i] = bitmapBytes[stored[i]];
    }
    // So do the bits of the last byte right of the picture's last pixel.
    row[usedRowBytes - 1] &= static_cast<uchar>((1U << (width % 8)) - 1);
  }
  return FramePicture(QBitmap::fromImage(std::move(bits)));
}

}  // namespace quorvane::display
