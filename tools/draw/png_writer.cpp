/*
 * Converts palette pictures to Qt images and encodes Qt images as PNG bytes in memory.
 */
#include "tools/draw/png_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <stdexcept>

#include "tools/draw/icon.h"

namespace quorvane::pictures {

QImage toImage(const icon::IconImage& image) {
  // The new image's pixels are uninitialised, so the loops must set every one.
  QImage out(image.size, image.size, QImage::Format_ARGB32);
  for (int y = 0; y < image.size; ++y) {
    for (int x = 0; x < image.size; ++x) {
      // Looked up for clear pixels too, so their index must also be within the palette.
      const icon::Rgb c = image.palette[static_cast<std::size_t>(image.at(x, y))];
      out.setPixel(x, y, image.isClear(x, y) ? qRgba(0, 0, 0, 0) : qRgb(c.red, c.green, c.blue));
    }
  }
  return out;
}

std::vector<std::uint8_t> encodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("PNG encoding failed");
  return {bytes.begin(), bytes.end()};
}

}  // namespace quorvane::pictures
