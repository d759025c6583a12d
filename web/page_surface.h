#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvane::web {

// What the page does for its window: the canvas that shows the display box,
// and the line under it. The page's script implements it; tests record it.
class PageSurface {
 public:
  PageSurface() = default;
  PageSurface(const PageSurface&) = delete;
  PageSurface& operator=(const PageSurface&) = delete;
  virtual ~PageSurface() = default;

  // Keeps holder `holderNumber`'s picture, decoded: 260 x 310 pixels, row by
  // row from the top, each the bytes red, green, blue, alpha. The page copies
  // it; the box shows it later without decoding it again.
  virtual void holdPicture(int holderNumber, std::span<const std::uint32_t> pixels) = 0;

  // Makes holder `holderNumber`'s picture the box's picture, drawn 1:1 at the
  // top-left pixel of its interior.
  virtual void showPicture(int holderNumber) = 0;

  // Clears the box's interior to its background: no picture.
  virtual void clearBox() = 0;

  // The viewer has ended: the line under the box says so, and that a click
  // or Enter starts it again.
  virtual void ended() = 0;

  // A run-time error ended the viewer; `report` says which.
  virtual void failed(const std::string& report) = 0;
};

}  // namespace quorvane::web
