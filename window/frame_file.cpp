/*
 * Compares a file with the one permitted form, first its length, then the header fields, then the
 * row padding, and throws FormatError at the first mismatch.
 */
#include "window/frame_file.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

namespace quorvane::window::frame_file {

namespace {

std::uint32_t valueAt(std::span<const std::uint8_t> bytes, const HeaderField& field) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < field.size; ++i) {
    // The lowest byte comes first: 0x42 then 0x4D gives 0x42 | 0x4D00 = 0x4D42.
    value |= static_cast<std::uint32_t>(bytes[field.offset + i]) << (8 * i);
  }
  return value;
}

// A number in lower-case hexadecimal digits. Written without a stream, so
// that a program which reads its pictures with this reader (the web page)
// carries no stream and locale code for one message.
std::string hex(std::uint32_t value) {
  // Eight digits hold any 32-bit value, so to_chars cannot run out of room; it writes no
  // terminator, so the string is built up to `end`.
  char digits[8];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
  return std::string(digits, end);
}

[[noreturn]] void refuse(const std::string& name, const std::string& what) {
  throw FormatError(name + ": " + what);
}

bool paddingClear(std::span<const std::uint8_t> row) {
  const auto wholePaddingBytes = row.subspan(usedRowBytes);
  // 260 pixels fill 32 bytes and the top 4 bits of byte 32, so its low 4 bits are padding too.
  return (row[usedRowBytes - 1] & ~lastByteUsedBits) == 0 &&
         std::all_of(wholePaddingBytes.begin(), wholePaddingBytes.end(),
                     [](std::uint8_t b) { return b == 0; });
}

}  // namespace

void check(std::span<const std::uint8_t> bytes, const std::string& name) {
  // Must come first: the later steps index into the bytes without testing bounds.
  if (bytes.size() != fileSize) {
    refuse(name, "file size is " + std::to_string(bytes.size()) + " bytes, expected " +
                     std::to_string(fileSize));
  }
  for (const HeaderField& field : headerFields) {
    const std::uint32_t found = valueAt(bytes, field);
    if (found != field.value) {
      refuse(name, std::string(field.name) + " at offset " + std::to_string(field.offset) +
                       " is 0x" + hex(found) + ", expected 0x" + hex(field.value));
    }
  }
  // Row 0 is stored last, so the row reported is the topmost bad one in the picture, not the first
  // in the file.
  for (int y = 0; y < height; ++y) {
    if (!paddingClear(bytes.subspan(storedRowOffset(y), rowBytes))) {
      refuse(name, "row padding of picture row " + std::to_string(y) + " is not zero");
    }
  }
}

}  // namespace quorvane::window::frame_file
