#pragma once

#include <QWidget>

#include "display/frame_picture.h"

namespace quorvane::display {

// One of the image holders Image1..Image36 inside the display box. It carries
// one frame picture from the program's embedded pictures, decoded once, when
// the holder is built, into a one-bit bitmap (about 11 KB, where the screen's
// format would take 322 KB); the display box paints it into the screen's
// format each time it is shown. A holder stays hidden: it is never drawn and
// takes no input, so the pointer over it reaches the box.
class ImageHolder final : public QWidget {
 public:
  // Holder `Image<holderNumber>`, 1..36, with its picture decoded. Throws
  // core::RunTimeError when the picture is missing or not a frame picture.
  ImageHolder(int holderNumber, QWidget* box);

  const FramePicture& picture() const { return picture_; }

 private:
  FramePicture picture_;
};

}  // namespace quorvane::display
