#include "display/image_holder.h"

#include <QBitmap>
#include <QImage>
#include <QString>
#include <string>

#include "core/run_time_error.h"
#include "display/box_geometry.h"

namespace quorvane::display {

namespace {

QString resourcePath(int holderNumber) {
  return QStringLiteral(":/pictures/image%1.bmp").arg(holderNumber, 2, 10, QLatin1Char('0'));
}

QImage readPicture(int holderNumber) {
  const QString path = resourcePath(holderNumber);
  QImage image(path, "BMP");
  if (image.isNull()) {
    throw core::RunTimeError("frame picture " + path.toStdString() + " could not be decoded");
  }
  if (image.width() != frameWidth || image.height() != frameHeight) {
    throw core::RunTimeError("frame picture " + path.toStdString() + " is " +
                             std::to_string(image.width()) + " x " +
                             std::to_string(image.height()) + " pixels, not 260 x 310");
  }
  if (image.format() != QImage::Format_Mono) {
    throw core::RunTimeError("frame picture " + path.toStdString() +
                             " is not a one-bit picture with two colours");
  }
  return image;
}

}  // namespace

ImageHolder::ImageHolder(int holderNumber, QWidget* box)
    : QWidget(box), holderNumber_(holderNumber) {
  setObjectName(QStringLiteral("Image%1").arg(holderNumber));
  setGeometry(boxEdge, boxEdge, frameWidth, frameHeight);
  hide();
}

void ImageHolder::decode() {
  if (!decoded()) {
    // Black becomes the set bits, white the clear ones, whatever the order
    // of the file's two palette entries.
    picture_.emplace(QBitmap::fromImage(readPicture(holderNumber_)));
  }
}

const FramePicture& ImageHolder::picture() const {
  if (!decoded()) {
    throw core::RunTimeError("the picture of " + objectName().toStdString() +
                             " is not decoded yet");
  }
  return *picture_;
}

}  // namespace quorvane::display
