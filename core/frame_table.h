#pragma once

#include <array>
#include <cstdint>

#include "core/picture.h"

namespace quorvane::core {

// The frame table `frames`: 36 references to the holders' pictures. Entry
// l + 18 * hl is frame l of lift setting hl. Every access is bounds-tested.
class FrameTable {
 public:
  static constexpr std::int32_t size = 36;
  static constexpr std::int32_t framesPerSet = 18;

  void store(std::int32_t index, Picture picture);
  Picture at(std::int32_t index) const;

 private:
  static void checkIndex(std::int32_t index);

  std::array<Picture, size> entries_{};
};

}  // namespace quorvane::core
