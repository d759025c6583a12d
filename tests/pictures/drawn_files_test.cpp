// Every file the drawing program makes is committed as it makes it (a PNG
// file with the same pixels, since its bytes depend on the system's zlib;
// every other file byte for byte), and the icon and the animated preview
// read back as what they should show.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "committed_files.h"
#include "tools/draw/animation.h"
#include "tools/draw/drawn_files.h"
#include "tools/draw/icon.h"
#include "tools/draw/png_writer.h"

namespace quorvane::pictures {
namespace {

const std::array<FrameBitmap, 36>& pictures() {
  static const std::array<FrameBitmap, 36> drawn = drawAllPictures();
  return drawn;
}

// The pixels of a PNG file, in one format; a null image if it cannot be read.
QImage pngPixels(const std::vector<std::uint8_t>& bytes) {
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG")
      .convertToFormat(QImage::Format_ARGB32);
}

TEST(DrawnFiles, DrawingAgainGivesEveryCommittedFile) {
  std::set<std::string> places;
  for (const DrawnFile& file : drawnFiles(pictures())) {
    places.insert(file.place.generic_string());
    const auto committed = testing::fileBytes(testing::sourceDir() / file.place);
    if (file.place.extension() == ".png") {
      const QImage drawn = pngPixels(file.bytes);
      ASSERT_FALSE(drawn.isNull()) << file.place;
      EXPECT_TRUE(drawn == pngPixels(committed))
          << file.place << " shows other pixels than the drawing program draws; "
          << "run the draw-pictures target";
    } else {
      EXPECT_TRUE(file.bytes == committed)
          << file.place << " differs from what the drawing program makes; "
          << "run the draw-pictures target";
    }
  }
  for (const char* place :
       {"pictures/image01.bmp", "pictures/image36.bmp", "docs/frames.png", "docs/animation.gif",
        "app/icon/quorvane.ico", "app/icon/quorvane.svg", "app/icon/quorvane-16.png",
        "app/icon/quorvane-48.png", "app/icon/quorvane-64.png", "app/icon/quorvane-128.png",
        "app/icon/quorvane-256.png"}) {
    EXPECT_EQ(places.count(place), 1u) << place;
  }
}

// The icon enlarged by a whole factor, each pixel becoming a square.
icon::IconImage enlarged(const icon::IconImage& image, int factor) {
  icon::IconImage out = image;
  out.size = image.size * factor;
  out.index.assign(static_cast<std::size_t>(out.size * out.size), 0);
  out.clear.assign(out.index.size(), 1);
  for (int y = 0; y < out.size; ++y) {
    for (int x = 0; x < out.size; ++x) {
      const auto i = static_cast<std::size_t>(y * out.size + x);
      out.index[i] = static_cast<std::uint8_t>(image.at(x / factor, y / factor));
      out.clear[i] = image.isClear(x / factor, y / factor) ? 1 : 0;
    }
  }
  return out;
}

bool sameImage(const icon::IconImage& a, const icon::IconImage& b) {
  return a.size == b.size && a.clear == b.clear && a.palette == b.palette && [&] {
    for (int y = 0; y < a.size; ++y)
      for (int x = 0; x < a.size; ++x)
        if (!a.isClear(x, y) && a.at(x, y) != b.at(x, y)) return false;
    return true;
  }();
}

TEST(ThemeIcons, AreTheThirtyTwoPixelWindowAtEverySize) {
  const auto ico = icon::iconImages();
  EXPECT_TRUE(sameImage(icon::drawnIcon(32), ico[1]))
      << "the layout of the large sizes is not the 32 x 32 image's";
  // At whole multiples of 32 the window is the 32 x 32 image with every
  // pixel a square, lines included: sharp, nothing blurred or resampled.
  for (const int factor : {2, 4, 8}) {
    EXPECT_TRUE(sameImage(icon::drawnIcon(32 * factor), enlarged(ico[1], factor)))
        << "size " << 32 * factor;
  }
}

TEST(ThemeIcons, PngFilesHaveTheirSizeAndOnlyTheIconColours) {
  const std::set<QRgb> inks{qRgb(0, 0, 0), qRgb(0, 255, 255), qRgb(255, 255, 255),
                            qRgb(128, 128, 128)};
  for (const int size : themeIconSizes) {
    const auto file =
        testing::sourceDir() / "app/icon" / ("quorvane-" + std::to_string(size) + ".png");
    const QImage png =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.width(), size) << file;
    ASSERT_EQ(png.height(), size) << file;
    std::set<QRgb> seen;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb c = png.pixel(x, y);
        if (qAlpha(c) == 0) continue;
        EXPECT_EQ(qAlpha(c), 255) << file << " (" << x << ", " << y << ") is half see-through";
        seen.insert(c);
      }
    }
    EXPECT_EQ(seen, inks) << file;
    // The title strip's middle is cyan and the page's middle white; a corner shows through.
    EXPECT_EQ(png.pixel(size / 2, size * 6 / 32), qRgb(0, 255, 255)) << file;
    EXPECT_EQ(png.pixel(size / 2, size * 18 / 32), qRgb(255, 255, 255)) << file;
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << file;
  }
}

TEST(ThemeIcons, ScalableIconIsFilledPathsOnTheThirtyTwoUnitSquare) {
  const std::string svg = icon::iconSvg();
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
  // Drawn in order: shadow, black window, cyan title strip, white page.
  const char* const paths[] = {
      R"(<path fill="#808080" d="M4 5H30V30H4Z"/>)",
      R"(<path fill="#000000" d="M2 3H28V28H2Z"/>)",
      R"(<path fill="#00ffff" d="M3 4H27V8H3Z"/>)",
      R"(<path fill="#ffffff" d="M3 9H27V27H3Z"/>)",
  };
  std::size_t from = 0;
  for (const char* path : paths) {
    const std::size_t at = svg.find(path, from);
    ASSERT_NE(at, std::string::npos) << path;
    from = at;
  }
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "no embedded bitmap";
}

// The animated preview read back through giflib's own decoder.
struct DecodedGif {
  std::vector<std::uint8_t> bytes;
  std::size_t readAt = 0;
  GifFileType* gif = nullptr;
  ~DecodedGif() {
    if (gif != nullptr) DGifCloseFile(gif, nullptr);
  }
};

int readFromMemory(GifFileType* gif, GifByteType* into, int length) {
  auto* d = static_cast<DecodedGif*>(gif->UserData);
  const auto n =
      std::min<std::size_t>(static_cast<std::size_t>(length), d->bytes.size() - d->readAt);
  std::memcpy(into, d->bytes.data() + d->readAt, n);
  d->readAt += n;
  return static_cast<int>(n);
}

TEST(AnimatedPreview, LoopsThroughAllThirtySixFramesAtTenFramesASecond) {
  DecodedGif decoded;
  decoded.bytes = testing::fileBytes(testing::sourceDir() / "docs/animation.gif");
  ASSERT_GT(decoded.bytes.size(), 6u);
  EXPECT_EQ(std::string(decoded.bytes.begin(), decoded.bytes.begin() + 6), "GIF89a");
  int error = 0;
  decoded.gif = DGifOpen(&decoded, readFromMemory, &error);
  ASSERT_NE(decoded.gif, nullptr) << GifErrorString(error);
  GifFileType* gif = decoded.gif;
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  EXPECT_EQ(gif->SWidth, FrameBitmap::width);
  EXPECT_EQ(gif->SHeight, FrameBitmap::height);
  ASSERT_EQ(gif->ImageCount, 36);

  // The loop extension on the first frame, with a count of 0: without end.
  const SavedImage& first = gif->SavedImages[0];
  bool loops = false;
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = first.ExtensionBlocks[i];
    const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3) {
      loops = next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0;
    }
  }
  EXPECT_TRUE(loops) << "no endless loop extension";

  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock timing{};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &timing), GIF_OK) << "frame " << i;
    EXPECT_EQ(timing.DelayTime, 10) << "frame " << i;
    EXPECT_EQ(timing.TransparentColor, NO_TRANSPARENT_COLOR) << "frame " << i;
    ASSERT_EQ(image.ImageDesc.Width, FrameBitmap::width);
    ASSERT_EQ(image.ImageDesc.Height, FrameBitmap::height);
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    ASSERT_NE(map, nullptr);
    // Frame i of the preview is frame-table entry i, pixel for pixel.
    FrameBitmap shown;
    for (int y = 0; y < FrameBitmap::height; ++y) {
      for (int x = 0; x < FrameBitmap::width; ++x) {
        const GifColorType c =
            map->Colors[image.RasterBits[static_cast<std::size_t>(y * FrameBitmap::width + x)]];
        ASSERT_TRUE((c.Red == 0 && c.Green == 0 && c.Blue == 0) ||
                    (c.Red == 255 && c.Green == 255 && c.Blue == 255))
            << "frame " << i << " (" << x << ", " << y << ") is neither black nor white";
        if (c.Red == 0) shown.setBlack(x, y);
      }
    }
    EXPECT_TRUE(shown == pictures()[static_cast<std::size_t>(i)])
        << "frame " << i << " of the preview is not entry " << i;
  }
}

}  // namespace
}  // namespace quorvane::pictures
