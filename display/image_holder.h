#pragma once

#include <QWidget>

#include "display/frame_picture.h"

namespace quorvane::display {

// One of the image holders Image1..Image36 inside the display box. It carries
// one frame picture, decoded once from the program's embedded pictures when
// the window is built. A holder stays hidden: it is never drawn and takes no
// input, so the pointer over it reaches the box.
class ImageHolder final : public QWidget {
 public:
  // Decodes the picture of holder `Image<holderNumber>`, 1..36; throws
  // core::RunTimeError when it is missing or not a frame picture.
  ImageHolder(int holderNumber, QWidget* box);

  const FramePicture& picture() const { return picture_; }

 private:
  FramePicture picture_;
};

}  // namespace quorvane::display
