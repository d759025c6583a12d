/*
 * Stores picture handles by frame index and hands them back, throwing RunTimeError instead of
 * touching an entry outside the array.
 */
#include "core/frame_table.h"

#include <string>

#include "core/run_time_error.h"

namespace quorvane::core {

void FrameTable::checkIndex(std::int32_t index) {
  if (index < 0 || index >= size) {
    throw RunTimeError("frame index " + std::to_string(index) + " outside the frame table 0..35");
  }
}

void FrameTable::store(std::int32_t index, Picture picture) {
  // Must precede the cast, which would turn -1 into a huge unsigned index.
  checkIndex(index);
  entries_[static_cast<std::size_t>(index)] = picture;
}

Picture FrameTable::at(std::int32_t index) const {
  checkIndex(index);
  const Picture picture = entries_[static_cast<std::size_t>(index)];
  // An entry never stored still has holder number 0.
  if (!picture.isPicture()) {
    throw RunTimeError("frame table entry " + std::to_string(index) + " holds no picture");
  }
  return picture;
}

}  // namespace quorvane::core
