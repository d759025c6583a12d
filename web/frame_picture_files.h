#pragma once

#include <cstdint>
#include <span>

namespace quorvane::web {

// The frame picture file that holder Image<holderNumber> (1..36) carries: the
// file of pictures/ byte for byte, built into the page. No file for a number
// that names no holder.
std::span<const std::uint8_t> framePictureFile(int holderNumber);

}  // namespace quorvane::web
