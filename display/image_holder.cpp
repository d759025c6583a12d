/*
 * Turns a holder's number into a resource path, decodes the embedded file there and lays the
 * hidden widget over the box's interior. The picture is decoded in the initialiser list, so a
 * missing or malformed one throws before the constructor's body runs.
 */
#include "display/image_holder.h"

#include <QResource>
#include <QString>
#include <cstdint>
#include <span>
#include <string>

#include "core/run_time_error.h"
#include "window/box_geometry.h"

namespace quorvane::display {

namespace {

// Zero-padded to two digits: holder 7 reads image07.bmp, though its object name is Image7.
QString resourcePath(int holderNumber) {
  return QStringLiteral(":/pictures/image%1.bmp").arg(holderNumber, 2, 10, QLatin1Char('0'));
}

// The holder's picture file, read in place from the program's embedded data.
FramePicture readPicture(int holderNumber) {
  const QString path = resourcePath(holderNumber);
  const QResource file(path);
  if (!file.isValid()) {
    throw core::RunTimeError("frame picture " + path.toStdString() + " is missing");
  }
  // Kept in a local because the span only borrows these bytes while decode reads them.
  const QByteArray bytes = file.uncompressedData();
  return FramePicture::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())),
                              path.toStdString());
}

}  // namespace

ImageHolder::ImageHolder(int holderNumber, QWidget* box)
    : QWidget(box), picture_(readPicture(holderNumber)) {
  setObjectName(QStringLiteral("Image%1").arg(holderNumber));
  setGeometry(window::boxEdge, window::boxEdge, window::frameWidth, window::frameHeight);
  hide();
}

}  // namespace quorvane::display
