// Writing and strictly reading the frame picture file form.
#include "tools/bmp/frame_bitmap.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quorvane::pictures {

namespace {

using namespace bmp_layout;

// One fixed field of the headers and palette: where it stands, how wide it
// is, and the only value a frame picture file may hold there.
struct HeaderField {
  std::size_t offset;
  std::size_t size;  // 2 or 4 bytes, little-endian
  std::uint32_t value;
  const char* name;
};

constexpr std::array<HeaderField, 18> headerFields{{
    {0, 2, 0x4D42, "signature"},  // "BM"
    {2, 4, fileSize, "file size"},
    {6, 2, 0, "first reserved field"},
    {8, 2, 0, "second reserved field"},
    {10, 4, pixelOffset, "pixel data offset"},
    {14, 4, 40, "information header size"},
    {18, 4, FrameBitmap::width, "width"},
    {22, 4, FrameBitmap::height, "height"},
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

void put(std::vector<std::uint8_t>& bytes, const HeaderField& field) {
  for (std::size_t i = 0; i < field.size; ++i) {
    bytes[field.offset + i] = static_cast<std::uint8_t>(field.value >> (8 * i));
  }
}

std::uint32_t get(std::span<const std::uint8_t> bytes, const HeaderField& field) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < field.size; ++i) {
    value |= static_cast<std::uint32_t>(bytes[field.offset + i]) << (8 * i);
  }
  return value;
}

[[noreturn]] void refuse(const std::string& name, const std::string& what) {
  throw BmpFormatError(name + ": " + what);
}

// Bytes of a stored row: the first stored row is the picture's bottom row.
std::size_t rowStart(int y) {
  return pixelOffset + static_cast<std::size_t>(FrameBitmap::height - 1 - y) * rowBytes;
}

// Bit 7 of byte 0 is x = 0. A set bit is palette entry 1, white.
std::uint8_t bitMask(int x) { return static_cast<std::uint8_t>(0x80u >> (x % 8)); }

constexpr std::size_t usedRowBytes = (FrameBitmap::width + 7) / 8;  // 33, the last one half used
constexpr std::uint8_t lastByteUsedBits = 0xF0;

}  // namespace

std::vector<std::uint8_t> encodeBmp(const FrameBitmap& picture) {
  std::vector<std::uint8_t> bytes(fileSize, 0);
  for (const HeaderField& field : headerFields) {
    put(bytes, field);
  }
  for (int y = 0; y < FrameBitmap::height; ++y) {
    const std::size_t row = rowStart(y);
    for (int x = 0; x < FrameBitmap::width; ++x) {
      if (!picture.isBlack(x, y)) {
        bytes[row + static_cast<std::size_t>(x / 8)] |= bitMask(x);
      }
    }
  }
  return bytes;
}

FrameBitmap decodeBmp(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() != fileSize) {
    refuse(name, "file size is " + std::to_string(bytes.size()) + " bytes, expected " +
                     std::to_string(fileSize));
  }
  for (const HeaderField& field : headerFields) {
    const std::uint32_t found = get(bytes, field);
    if (found != field.value) {
      std::ostringstream message;
      message << field.name << " at offset " << field.offset << " is 0x" << std::hex << found
              << ", expected 0x" << field.value;
      refuse(name, message.str());
    }
  }
  FrameBitmap picture;
  for (int y = 0; y < FrameBitmap::height; ++y) {
    const std::size_t row = rowStart(y);
    const auto wholePaddingBytes = bytes.subspan(row + usedRowBytes, rowBytes - usedRowBytes);
    const bool paddingClear = (bytes[row + usedRowBytes - 1] & ~lastByteUsedBits) == 0 &&
                              std::all_of(wholePaddingBytes.begin(), wholePaddingBytes.end(),
                                          [](std::uint8_t b) { return b == 0; });
    if (!paddingClear) {
      refuse(name, "row padding of picture row " + std::to_string(y) + " is not zero");
    }
    for (int x = 0; x < FrameBitmap::width; ++x) {
      if ((bytes[row + static_cast<std::size_t>(x / 8)] & bitMask(x)) == 0) {
        picture.setBlack(x, y);
      }
    }
  }
  return picture;
}

FrameBitmap readBmpFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) refuse(file.string(), "cannot be opened");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return decodeBmp(bytes, file.string());
}

}  // namespace quorvane::pictures
