#include "tools/draw/png_writer.h"

#include <QImage>
#include <QString>
#include <stdexcept>

#include "tools/draw/icon.h"

namespace quorvane::pictures {

QImage toImage(const icon::IconImage& image) {
  QImage out(image.size, image.size, QImage::Format_ARGB32);
  for (int y = 0; y < image.size; ++y) {
    for (int x = 0; x < image.size; ++x) {
      const icon::Rgb c = image.palette[static_cast<std::size_t>(image.at(x, y))];
      out.setPixel(x, y, image.isClear(x, y) ? qRgba(0, 0, 0, 0) : qRgb(c.red, c.green, c.blue));
    }
  }
  return out;
}

void writePng(const QImage& image, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  if (!image.save(QString::fromStdString(file.string()), "PNG")) {
    throw std::runtime_error(file.string() + ": cannot be written");
  }
}

}  // namespace quorvane::pictures
