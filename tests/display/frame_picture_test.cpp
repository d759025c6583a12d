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

// Every field of the form is checked by the reader the drawing program shares
// (the picture file tests go through them all); here, that a refusal reaches
// the window as a run-time error that names the picture and what is wrong.
TEST(FramePictureDecode, RefusesAFileThatIsNotTheFramePictureForm) {
  std::vector<std::uint8_t> grey = embeddedFile(7);
  grey[58] = 0x80;  // palette entry 1 no longer white
  try {
    FramePicture::decode(grey, "image07.bmp");
    ADD_FAILURE() << "accepted a picture that is not black and white";
  } catch (const core::RunTimeError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("image07.bmp"), std::string::npos) << message;
    EXPECT_NE(message.find("palette entry 1"), std::string::npos) << message;
  }
  std::vector<std::uint8_t> cut = embeddedFile(7);
  cut.pop_back();
  EXPECT_THROW(FramePicture::decode(cut, "image07.bmp"), core::RunTimeError);
}

}  // namespace
}  // namespace quorvane::display
