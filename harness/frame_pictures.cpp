/*
 * Loads the frame pictures, reduces them to black, white and other, and finds which one a capture
 * or a larger image holds. Both searches compare these classes byte by byte, so what they are
 * given must be classed the same way.
 */
#include "harness/frame_pictures.h"

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace quorvane::e2e {

FramePictures::FramePictures(const std::string& directory) {
  for (int file = 1; file <= entryCount; ++file) {
    char name[32];
    // File numbers start at 1 and have two digits: /image01.bmp becomes entry 0 and /image36.bmp
    // entry 35.
    std::snprintf(name, sizeof name, "/image%02d.bmp", file);
    const std::string path = directory + name;
    const QImage image(QString::fromStdString(path));
    if (image.isNull() || image.width() != InteriorCapture::width ||
        image.height() != InteriorCapture::height) {
      throw std::runtime_error("not a 260 x 310 frame picture: " + path);
    }
    std::vector<std::uint8_t> pixels =
        InteriorCapture::of([&](int x, int y) { return image.pixel(x, y); }).pixels;
    // Two equal pictures would make entryOf name the earlier one for both, so loading fails
    // instead.
    for (std::size_t earlier = 0; earlier < pictures_.size(); ++earlier) {
      if (pictures_[earlier] == pixels) {
        throw std::runtime_error("frame pictures " + std::to_string(earlier + 1) + " and " +
                                 std::to_string(file) +
                                 " are the same; the screen cannot tell them apart");
      }
    }
    pictures_.push_back(std::move(pixels));
  }
}

const FramePictures& FramePictures::committed() {
  // Loaded at the first call and shared from then on; if loading throws, the next call tries
  // again.
  static const FramePictures pictures(QUORVANE_PICTURES_DIR);
  return pictures;
}

std::optional<int> FramePictures::entryOf(const InteriorCapture& capture) const {
  for (std::size_t entry = 0; entry < pictures_.size(); ++entry) {
    if (pictures_[entry] == capture.pixels) {
      return static_cast<int>(entry);
    }
  }
  return std::nullopt;
}

std::optional<FramePictures::Placement> FramePictures::find(const std::vector<std::uint8_t>& pixels,
                                                            int width, int height) const {
  constexpr int rowLength = InteriorCapture::width;
  const auto matchesAt = [&](const std::vector<std::uint8_t>& picture, int x, int y) {
    for (int row = 0; row < InteriorCapture::height; ++row) {
      const std::uint8_t* onScreen = pixels.data() + static_cast<std::size_t>(y + row) * width + x;
      if (std::memcmp(onScreen, picture.data() + static_cast<std::size_t>(row) * rowLength,
                      rowLength) != 0) {
        return false;
      }
    }
    return true;
  };
  // The bounds keep the picture whole inside the image: 264 x 312 pixels leave x from 0 to 4 and y
  // from 0 to 2, and an image smaller than a picture leaves no position at all.
  for (int y = 0; y + InteriorCapture::height <= height; ++y) {
    for (int x = 0; x + rowLength <= width; ++x) {
      for (std::size_t entry = 0; entry < pictures_.size(); ++entry) {
        if (matchesAt(pictures_[entry], x, y)) {
          return Placement{x, y, static_cast<int>(entry)};
        }
      }
    }
  }
  return std::nullopt;
}

int frameStep(int fromEntry, int toEntry) {
  // Adding a full turn keeps the remainder from going negative: 17 to 0 gives (0 - 17 + 18) % 18 =
  // 1. From 0 to 17 gives 17, more than half a turn, so the result is -1; exactly half counts as
  // +9. The frame set plays no part.
  const int forward =
      (frameIndexOf(toEntry) - frameIndexOf(fromEntry) + FramePictures::framesPerSet) %
      FramePictures::framesPerSet;
  return forward <= FramePictures::framesPerSet / 2 ? forward
                                                    : forward - FramePictures::framesPerSet;
}

}  // namespace quorvane::e2e
