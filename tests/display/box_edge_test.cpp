// The display box drawn at whole-number scales: every device pixel is the
// box's 1x pixel scaled up, its 2-pixel sunken edge included, and none is
// left unpainted.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "display/form1.h"

namespace quorvane::display {
namespace {

// The box painted into an image of `scale` device pixels per pixel, over a
// colour that its painting never uses, so that an unpainted pixel shows.
QImage boxAt(Picture1& box, int scale) {
  constexpr QRgb unpainted = qRgb(255, 0, 255);
  QImage image(box.size() * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(unpainted);
  box.render(&image);
  return image;
}

TEST(BoxAtScale, IsTheOneTimesBoxScaledUpToTheLastDevicePixel) {
  Form1 form;
  Picture1& box = form.picture1();
  const QImage once = boxAt(box, 1);
  ASSERT_EQ(once.size(), QSize(264, 768));
  // The edge's two lines and the background inside them are all drawn.
  EXPECT_NE(once.pixel(0, 100), once.pixel(1, 100)) << "one line where the edge has two";
  EXPECT_NE(once.pixel(1, 100), once.pixel(2, 100)) << "no inner line";
  for (const int scale : {2, 3}) {
    const QImage scaled = boxAt(box, scale);
    int wrong = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < scaled.height(); ++y) {
      for (int x = 0; x < scaled.width(); ++x) {
        if (scaled.pixel(x, y) != once.pixel(x / scale, y / scale)) {
          if (wrong++ == 0) {
            first = {x, y};
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "at scale " << scale << ", first at device pixel " << first.x() << ", "
                        << first.y();
  }
}

}  // namespace
}  // namespace quorvane::display
