// Writing and strictly reading the frame picture file form.
#include <fstream>
#include <iterator>

#include "tools/bmp/frame_bitmap.h"

namespace quorvane::pictures {

namespace {

using namespace window::frame_file;

// Stores the value lowest byte first, as BMP requires: 11222 (0x2BD6) in a four-byte field becomes
// D6 2B 00 00.
void put(std::vector<std::uint8_t>& bytes, const HeaderField& field) {
  for (std::size_t i = 0; i < field.size; ++i) {
    bytes[field.offset + i] = static_cast<std::uint8_t>(field.value >> (8 * i));
  }
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const FrameBitmap& picture) {
  std::vector<std::uint8_t> bytes(fileSize, 0);
  for (const HeaderField& field : headerFields) {
    put(bytes, field);
  }
  for (int y = 0; y < FrameBitmap::height; ++y) {
    const std::size_t row = storedRowOffset(y);
    for (int x = 0; x < FrameBitmap::width; ++x) {
      // The buffer starts at zero and black is palette entry 0, so only white pixels need a bit
      // set; the padding bits stay zero as the form demands.
      if (!picture.isBlack(x, y)) {
        bytes[row + static_cast<std::size_t>(x / 8)] |= bitMask(x);
      }
    }
  }
  return bytes;
}

FrameBitmap decodeBmp(std::span<const std::uint8_t> bytes, const std::string& name) {
  // This has to come first, because the loops below index the span with no bounds check of their
  // own.
  check(bytes, name);
  FrameBitmap picture;
  for (int y = 0; y < FrameBitmap::height; ++y) {
    const std::size_t row = storedRowOffset(y);
    for (int x = 0; x < FrameBitmap::width; ++x) {
      // A new FrameBitmap is all white, so only the zero bits call for action.
      if ((bytes[row + static_cast<std::size_t>(x / 8)] & bitMask(x)) == 0) {
        picture.setBlack(x, y);
      }
    }
  }
  return picture;
}

FrameBitmap readBmpFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BmpFormatError(file.string() + ": cannot be opened");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // The path doubles as the name that a format error reports.
  return decodeBmp(bytes, file.string());
}

}  // namespace quorvane::pictures
