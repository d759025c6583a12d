#pragma once

namespace quorvane::core {

// A frame picture as the animation sees it: a handle that names the image
// holder whose picture it is. The window owns the decoded pictures, one per
// holder, and turns a handle back into its own picture by that number; the
// frame table and the display box only hold handles, so no bitmap is ever
// copied and nothing needs to know a window's picture type. A window hands
// out handles (WindowOperations::pictureOfHolder) and refuses, as a run-time
// error, one that names no holder of its own.
class Picture {
 public:
  // No picture: what a frame table entry holds before the start-up stores it.
  constexpr Picture() = default;

  // The picture of holder `Image<holderNumber>`, 1..36.
  constexpr explicit Picture(int holderNumber) : holderNumber_(holderNumber) {}

  constexpr int holderNumber() const { return holderNumber_; }
  constexpr bool isPicture() const { return holderNumber_ != 0; }

  friend constexpr bool operator==(Picture, Picture) = default;

 private:
  int holderNumber_ = 0;
};

}  // namespace quorvane::core
