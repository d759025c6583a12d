// PNG files through Qt's image writer: the contact sheet and the icon images.
#pragma once

#include <filesystem>

class QImage;

namespace quorvane::pictures {

namespace icon {
struct IconImage;
}

QImage toImage(const icon::IconImage& image);

// Makes the file's folder if need be. Throws std::runtime_error naming the
// file when it cannot be written.
void writePng(const QImage& image, const std::filesystem::path& file);

}  // namespace quorvane::pictures
