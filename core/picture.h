#pragma once

namespace quorvane::core {

// A decoded frame picture as the animation sees it: an opaque reference.
// The window owns the pictures (one per image holder); the frame table and
// the display box only refer to them, so no bitmap is ever copied.
class Picture {
 public:
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  virtual ~Picture() = default;
};

}  // namespace quorvane::core
