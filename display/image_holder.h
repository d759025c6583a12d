#pragma once

#include <QWidget>
#include <optional>

#include "display/frame_picture.h"

namespace quorvane::display {

// One of the image holders Image1..Image36 inside the display box. It carries
// one frame picture from the program's embedded pictures, decoded once into a
// one-bit bitmap (about 11 KB, where the screen's format would take 322 KB);
// the display box paints it into the screen's format each time it is shown.
// A holder stays hidden: it is never drawn and takes no input, so the pointer
// over it reaches the box.
class ImageHolder final : public QWidget {
 public:
  // Holder `Image<holderNumber>`, 1..36, with its picture not yet decoded.
  ImageHolder(int holderNumber, QWidget* box);

  // Decodes the picture; the first call does the work, later calls nothing.
  // The window decodes most of them once its first frame is on its way to
  // the screen. Throws core::RunTimeError when the picture is missing or not
  // a one-bit frame picture.
  void decode();
  bool decoded() const { return picture_.has_value(); }

  // The decoded picture; throws core::RunTimeError before the decoding.
  const FramePicture& picture() const;

 private:
  int holderNumber_;
  std::optional<FramePicture> picture_;
};

}  // namespace quorvane::display
