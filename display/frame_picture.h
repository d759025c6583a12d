#pragma once

#include <QPixmap>
#include <utility>

#include "core/picture.h"

namespace quorvane::display {

// A decoded frame picture: the pixmap that one image holder carries. The
// frame table and the display box only refer to it; nothing copies it.
class FramePicture final : public core::Picture {
 public:
  explicit FramePicture(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}

  const QPixmap& pixmap() const { return pixmap_; }

 private:
  QPixmap pixmap_;
};

}  // namespace quorvane::display
