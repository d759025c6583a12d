#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "window/frame_size.h"

// The file form of a frame picture: the exact 11222-byte BMP that each image
// holder carries and the drawing program writes. 260 x 310 pixels at one bit
// each; a 14-byte file header, a 40-byte information header and a two-entry
// palette (0 black, 1 white), then the rows bottom-up, 36 bytes each, the
// leftmost pixel in the top bit, the padding bits zero.
namespace quorvane::window::frame_file {

inline constexpr int width = frameWidth;
inline constexpr int height = frameHeight;
inline constexpr std::size_t fileSize = 11222;
inline constexpr std::size_t pixelOffset = 62;
inline constexpr std::size_t rowBytes = 36;                   // a stored row, padded to 4 bytes
inline constexpr std::size_t usedRowBytes = (width + 7) / 8;  // 33, the last one half used
inline constexpr std::uint8_t lastByteUsedBits = 0xF0;
inline constexpr std::size_t pixelBytes = rowBytes * height;  // 11160

// One fixed field of the headers and palette: where it stands, how wide it
// is (2 or 4 bytes, little-endian), and the only value a frame picture file
// may hold there.
struct HeaderField {
  std::size_t offset;
  std::size_t size;
  std::uint32_t value;
  const char* name;
};

inline constexpr std::array<HeaderField, 18> headerFields{{
    {0, 2, 0x4D42, "signature"},  // "BM"
    {2, 4, fileSize, "file size"},
    {6, 2, 0, "first reserved field"},
    {8, 2, 0, "second reserved field"},
    {10, 4, pixelOffset, "pixel data offset"},
    {14, 4, 40, "information header size"},
    {18, 4, width, "width"},
    {22, 4, height, "height"},  // positive: the rows are stored bottom-up
    {26, 2, 1, "colour planes"},
    {28, 2, 1, "bits per pixel"},
    {30, 4, 0, "compression"},
    {34, 4, pixelBytes, "pixel data size"},
    {38, 4, 0, "horizontal resolution"},
    {42, 4, 0, "vertical resolution"},
    {46, 4, 0, "colours used"},
    {50, 4, 0, "important colours"},
    {54, 4, 0x00000000, "palette entry 0 (black)"},
    {58, 4, 0x00FFFFFF, "palette entry 1 (white)"},
}};

// A file that is not exactly the frame picture form. The message names the
// file and the field that is wrong.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks that `bytes` are exactly the frame picture form: the length, every
// header and palette field, and the zero padding of every row. Throws
// FormatError naming `name` and the first thing that is not.
void check(std::span<const std::uint8_t> bytes, const std::string& name);

// Where picture row `y` (0 the top one) is stored in the file: the first
// stored row is the bottom one.
inline std::size_t storedRowOffset(int y) {
  return pixelOffset + static_cast<std::size_t>(height - 1 - y) * rowBytes;
}

// The bit of pixel `x` within its byte of a stored row: bit 7 of byte 0 is
// x = 0. A set bit is palette entry 1, white.
constexpr std::uint8_t bitMask(int x) { return static_cast<std::uint8_t>(0x80U >> (x % 8)); }

}  // namespace quorvane::window::frame_file
