#pragma once

#include <QBitmap>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace quorvane::display {

// A decoded frame picture: the one-bit bitmap that one image holder carries,
// 36 bytes a row, a set bit for each black pixel of the drawing. The display
// box paints it into the window's own format each time it is shown: the
// white ground, then the set bits in black. The frame table and the display
// box only refer to it; nothing copies or changes it.
class FramePicture final {
 public:
  explicit FramePicture(QBitmap bitmap) : bitmap_(std::move(bitmap)) {}

  // Decodes a frame picture file (the exact 11222-byte form) straight into
  // its bitmap, with no image reader in between. Throws core::RunTimeError,
  // naming `name` and what is wrong, for anything else.
  static FramePicture decode(std::span<const std::uint8_t> file, const std::string& name);

  const QBitmap& bitmap() const { return bitmap_; }

 private:
  QBitmap bitmap_;
};

}  // namespace quorvane::display
