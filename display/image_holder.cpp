#include "display/image_holder.h"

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

// Decodes the embedded picture once, into a pixmap in the screen's own
// format, so that showing it later is a plain copy to the screen.
QPixmap decodePicture(int holderNumber) {
  const QString path = resourcePath(holderNumber);
  const QImage image(path, "BMP");
  if (image.isNull()) {
    throw core::RunTimeError("frame picture " + path.toStdString() + " could not be decoded");
  }
  if (image.width() != frameWidth || image.height() != frameHeight) {
    throw core::RunTimeError("frame picture " + path.toStdString() + " is " +
                             std::to_string(image.width()) + " x " +
                             std::to_string(image.height()) + " pixels, not 260 x 310");
  }
  return QPixmap::fromImage(image);
}

}  // namespace

ImageHolder::ImageHolder(int holderNumber, QWidget* box)
    : QWidget(box), picture_(decodePicture(holderNumber)) {
  setObjectName(QStringLiteral("Image%1").arg(holderNumber));
  setGeometry(boxEdge, boxEdge, frameWidth, frameHeight);
  hide();
}

}  // namespace quorvane::display
