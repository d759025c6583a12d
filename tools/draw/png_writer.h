// PNG files through Qt's image writer: the contact sheet and the icon images.
#pragma once

#include <cstdint>
#include <vector>

class QImage;

namespace quorvane::pictures {

namespace icon {
struct IconImage;
}

QImage toImage(const icon::IconImage& image);

// The PNG file's bytes. Throws std::runtime_error if Qt cannot encode it.
std::vector<std::uint8_t> encodePng(const QImage& image);

}  // namespace quorvane::pictures
