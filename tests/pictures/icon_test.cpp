// The program icon files, read back through Qt's own readers: three images
// of the right sizes and colour depths showing a white page with a cyan title
// strip and a grey shadow on a see-through background.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <vector>

#include "committed_files.h"
#include "tools/draw/icon.h"

namespace quorvane::pictures {
namespace {

// Reads the icon file by two routes: its raw bytes for the directory fields, and Qt's reader for
// the pixels. The tests share one image order, which their indices depend on: 0 is the two-colour
// 32 pixel image, 1 the sixteen-colour one of that size, and 2 the 16 pixel one. Each picture is
// converted to ARGB32 so that pixels and whole images can be compared directly.
QString path(const char* relative) {
  return QString::fromStdString((testing::sourceDir() / relative).string());
}

// The result has as many images as the reader reports, so callers assert three before indexing. An
// image that fails to decode stays in the list as a null image of width 0.
std::vector<QImage> icoImages() {
  QImageReader reader(path("app/icon/quorvane.ico"), "ico");
  std::vector<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}

TEST(ProgramIcon, HoldsThreeImagesOfTheRightSizesAndDepths) {
  const std::vector<std::uint8_t> ico =
      testing::fileBytes(testing::sourceDir() / "app/icon/quorvane.ico");
  // A 6-byte header and three 16-byte entries, 54 bytes in all, must be there before the raw
  // indexing below.
  ASSERT_GE(ico.size(), 6u + 3 * 16);
  EXPECT_EQ(ico[2] | ico[3] << 8, 1) << "an icon, not a cursor";
  ASSERT_EQ(ico[4] | ico[5] << 8, 3);
  const int sizes[] = {32, 32, 16};
  const int colours[] = {2, 16, 16};
  const int bits[] = {1, 4, 4};
  for (int i = 0; i < 3; ++i) {
    // Entry 2, for example, starts at 6 + 32 = 38. Within an entry, bytes 0 and 1 are width and
    // height, byte 2 the colour count, and bytes 6 and 7 the bits per pixel, low byte first.
    const std::uint8_t* e = &ico[6 + 16 * static_cast<std::size_t>(i)];
    EXPECT_EQ(e[0], sizes[i]);
    EXPECT_EQ(e[1], sizes[i]);
    EXPECT_EQ(e[2], colours[i]);
    EXPECT_EQ(e[6] | e[7] << 8, bits[i]);
  }
  const std::vector<QImage> images = icoImages();
  ASSERT_EQ(images.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(images[static_cast<std::size_t>(i)].width(), sizes[i]);
}

TEST(ProgramIcon, ShowsABlankWindowWithCyanTitleAndGreyShadow) {
  const std::vector<QImage> images = icoImages();
  ASSERT_EQ(images.size(), 3u);
  struct Probe {
    std::size_t image;
    int x, y;
    QRgb colour;  // alpha 0 for see-through
  };
  // The same title strip point (10, 5) is cyan in image 1 but black in image 0, which has no cyan
  // to show.
  const Probe probes[] = {
      {1, 10, 5, qRgb(0, 255, 255)},    {1, 15, 18, qRgb(255, 255, 255)},
      {1, 29, 20, qRgb(128, 128, 128)}, {1, 2, 14, qRgb(0, 0, 0)},
      {1, 0, 0, qRgba(0, 0, 0, 0)},     {1, 31, 31, qRgba(0, 0, 0, 0)},
      {2, 6, 2, qRgb(0, 255, 255)},     {2, 6, 8, qRgb(255, 255, 255)},
      {2, 14, 8, qRgb(128, 128, 128)},  {2, 0, 15, qRgba(0, 0, 0, 0)},
      {0, 15, 18, qRgb(255, 255, 255)}, {0, 10, 5, qRgb(0, 0, 0)},
      {0, 0, 0, qRgba(0, 0, 0, 0)},
  };
  for (const Probe& p : probes) {
    const QRgb found = images[p.image].pixel(p.x, p.y);
    // For a see-through pixel only alpha is compared, as the colour beneath it is never seen.
    if (qAlpha(p.colour) == 0) {
      EXPECT_EQ(qAlpha(found), 0) << "image " << p.image << " (" << p.x << ", " << p.y << ")";
    } else {
      EXPECT_EQ(found, p.colour) << "image " << p.image << " (" << p.x << ", " << p.y << ")";
    }
  }
  // The two-colour image really has only black and white.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = images[0].pixel(x, y);
      if (qAlpha(c) != 0) {
        EXPECT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(ProgramIcon, PngFilesMatchTheSixteenColourImages) {
  const std::vector<QImage> images = icoImages();
  ASSERT_EQ(images.size(), 3u);
  const QImage small =
      QImage(path("app/icon/quorvane-16.png")).convertToFormat(QImage::Format_ARGB32);
  const QImage large =
      QImage(path("app/icon/quorvane-32.png")).convertToFormat(QImage::Format_ARGB32);
  // QImage equality also compares the pixel format, so both sides need the same conversion first.
  EXPECT_EQ(small, images[2]);
  EXPECT_EQ(large, images[1]);
}

}  // namespace
}  // namespace quorvane::pictures
