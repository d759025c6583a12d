#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "display/frame_picture.h"

namespace quorvane::display {

// One of the image holders Image1..Image36 inside the display box. It carries
// one frame picture, read from the program's embedded pictures when the window
// is built and converted once into the screen's own format, so that showing
// it later is a plain copy to the screen. A holder stays hidden: it is never
// drawn and takes no input, so the pointer over it reaches the box.
class ImageHolder final : public QWidget {
 public:
  // Reads the picture of holder `Image<holderNumber>`, 1..36; throws
  // core::RunTimeError when it is missing or not a frame picture.
  ImageHolder(int holderNumber, QWidget* box);

  // Converts the picture into the screen's format; the first call does the
  // work, later calls nothing. Each conversion takes a good part of a
  // millisecond, so the window makes them after it has been put on screen.
  void convertForScreen();
  bool convertedForScreen() const { return picture_.has_value(); }

  // The converted picture; throws core::RunTimeError before the conversion.
  const FramePicture& picture() const;

 private:
  QImage read_;  // as read, until converted
  std::optional<FramePicture> picture_;
};

}  // namespace quorvane::display
