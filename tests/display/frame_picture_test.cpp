// The image holders' own reading of the frame picture files: what it decodes
// is what Qt's BMP reader sees in the same file, pixel for pixel, and a file
// that is not the frame picture form ends in a run-time error that names the
// picture and what is wrong.

#include "display/frame_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QResource>
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_time_error.h"
#include "display/image_holder.h"

namespace quorvane::display {
namespace {

QString resourcePath(int holderNumber) {
  return QStringLiteral(":/pictures/image%1.bmp").arg(holderNumber, 2, 10, QLatin1Char('0'));
}

std::vector<std::uint8_t> embeddedFile(int holderNumber) {
  const QByteArray bytes = QResource(resourcePath(holderNumber)).uncompressedData();
  return {bytes.begin(), bytes.end()};
}

TEST(FramePictureDecode, EveryHolderSeesWhatQtsBmpReaderSees) {
  QWidget box;
  for (int number = 1; number <= 36; ++number) {
    SCOPED_TRACE(number);
    const ImageHolder holder(number, &box);
    const QImage decoded = holder.picture().bitmap().toImage();
    const QImage read(resourcePath(number), "BMP");
    ASSERT_EQ(read.size(), QSize(260, 310));
    ASSERT_EQ(decoded.size(), read.size());
    int black = 0;
    for (int y = 0; y < read.height(); ++y) {
      for (int x = 0; x < read.width(); ++x) {
        const bool readBlack = read.pixelColor(x, y) == Qt::black;
        ASSERT_EQ(decoded.pixelIndex(x, y) == 1, readBlack) << "pixel " << x << ", " << y;
        black += readBlack ? 1 : 0;
      }
    }
    EXPECT_GT(black, 1000) << "a drawing, not a blank page";
  }
}

TEST(FramePictureDecode, RefusesAFileThatIsNotTheFramePictureForm) {
  struct Damage {
    std::size_t offset;
    std::uint8_t value;
    const char* what;
  };
  const Damage damages[] = {
      {25, 0xFF, "height"},  // negative: rows stored top-down
      {28, 8, "bits per pixel"},
      {58, 0x00, "palette entry 1"},
      {62 + 32, 0x01, "padding of picture row 309"},
  };
  const std::vector<std::uint8_t> good = embeddedFile(7);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::vector<std::uint8_t> bad = good;
    bad[damage.offset] = damage.value;
    try {
      FramePicture::decode(bad, "image07.bmp");
      ADD_FAILURE() << "accepted";
    } catch (const core::RunTimeError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("image07.bmp"), std::string::npos) << message;
      EXPECT_NE(message.find(damage.what), std::string::npos) << message;
    }
  }
  std::vector<std::uint8_t> cut = good;
  cut.pop_back();
  EXPECT_THROW(FramePicture::decode(cut, "image07.bmp"), core::RunTimeError);
}

}  // namespace
}  // namespace quorvane::display
