// The window as built: its layout, the image holders and their pictures, and
// the show operation.

#include "display/form1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <limits>
#include <set>

#include "core/run_time_error.h"

namespace quorvane::display {
namespace {

QImage rendered(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage pictureImage(const Form1& form, int holderNumber) {
  return form.Image(holderNumber)
      .picture()
      .bitmap()
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

TEST(Form1Layout, FixedWindowTitledAndCoveredByTheBoxThatHasTheFocus) {
  Form1 form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Quorvane SpaceBar+-/*mouse,. ESC");
  EXPECT_EQ(form.size(), QSize(264, 312));
  EXPECT_EQ(form.minimumSize(), QSize(264, 312));
  EXPECT_EQ(form.maximumSize(), QSize(264, 312));
  EXPECT_EQ(form.picture1().geometry(), QRect(0, 0, 264, 768));
  EXPECT_EQ(form.focusWidget(), &form.picture1());
  EXPECT_EQ(form.picture1().contentsRect(), QRect(2, 2, 260, 764));
}

TEST(Form1Layout, ThirtySixHiddenHoldersInsideTheBox) {
  Form1 form;
  for (int number = 1; number <= 36; ++number) {
    const ImageHolder& holder = form.Image(number);
    EXPECT_EQ(holder.objectName(), QStringLiteral("Image%1").arg(number));
    EXPECT_EQ(holder.parentWidget(), &form.picture1());
    EXPECT_TRUE(holder.isHidden()) << number;
    EXPECT_EQ(holder.geometry(), QRect(2, 2, 260, 310)) << number;
    EXPECT_EQ(holder.picture().bitmap().size(), QSize(260, 310)) << number;
  }
  EXPECT_THROW(form.Image(0), core::RunTimeError);
  EXPECT_THROW(form.Image(37), core::RunTimeError);
}

// Every picture is decoded when the window is built; showing one decodes
// nothing again: the box shows the very picture its holder decoded, not a
// picture made anew from it. The window's icon goes to the window system
// with the first frame, not before.
TEST(Form1Pictures, BuildingDecodesEveryPictureAndTheFirstShowBringsTheIcon) {
  Form1 form;
  for (int number = 1; number <= 36; ++number) {
    ASSERT_EQ(form.Image(number).picture().bitmap().size(), QSize(260, 310)) << number;
  }
  EXPECT_TRUE(form.windowIcon().isNull());

  form.setRefreshPeriod(std::chrono::nanoseconds{0});
  form.showPicture(form.pictureOfHolder(1));
  const QList<QSize> iconSizes = form.windowIcon().availableSizes();
  EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)))
      << "icon sizes: " << iconSizes.size();
  for (int number = 36; number >= 1; --number) {
    form.showPicture(form.pictureOfHolder(number));
    EXPECT_EQ(form.picture1().picture(), &form.Image(number).picture())
        << "holder " << number << "'s picture was not the one shown";
  }
}

TEST(Form1Pictures, HoldersFrameTableAndBoxShareOneDecodedPicture) {
  Form1 form;
  std::set<qint64> cacheKeys;
  for (int number = 1; number <= 36; ++number) {
    EXPECT_EQ(form.pictureOfHolder(number), core::Picture(number));
    cacheKeys.insert(form.Image(number).picture().bitmap().cacheKey());
  }
  EXPECT_EQ(cacheKeys.size(), 36U);
  // A handle that names no holder is refused, never shown.
  for (int number : {0, 37, -1}) {
    EXPECT_THROW((void)form.pictureOfHolder(number), core::RunTimeError) << number;
    EXPECT_THROW(form.showPicture(core::Picture(number)), core::RunTimeError) << number;
  }
  EXPECT_EQ(form.picture1().picture(), nullptr);

  form.setRefreshPeriod(std::chrono::nanoseconds{0});
  form.animationLoop().startUp();
  for (int index = 0; index < 36; ++index) {
    EXPECT_EQ(form.frames().at(index), core::Picture(index + 1)) << index;
  }
  ASSERT_EQ(form.picture1().picture(), &form.Image(1).picture());

  form.showPicture(form.frames().at(20));
  EXPECT_EQ(form.picture1().picture(), &form.Image(21).picture());
}

// Each picture stays in its one-bit form, about 11 KB where the screen's
// format takes 322 KB: 36 bytes a row, a set bit for each black pixel.
// Showing and painting it use it as it is: it is neither detached, converted
// nor copied, and the box paints it in exact black on white.
TEST(Form1Pictures, PicturesStayOneBitThroughShowsAndPaints) {
  Form1 form;
  for (int number = 1; number <= 36; ++number) {
    const auto& bitmap = form.Image(number).picture().bitmap();
    ASSERT_EQ(bitmap.depth(), 1) << number;
    const QImage bits = bitmap.toImage();
    EXPECT_EQ(bits.format(), QImage::Format_MonoLSB) << number;
    EXPECT_EQ(bits.bytesPerLine(), 36) << number;
    EXPECT_EQ(bits.sizeInBytes(), 36 * 310) << number;
  }

  const auto& shown = form.Image(7).picture().bitmap();
  const qint64 key = shown.cacheKey();
  form.setRefreshPeriod(std::chrono::nanoseconds{0});
  form.showPicture(form.pictureOfHolder(7));
  const QImage painted = rendered(form.picture1());
  EXPECT_EQ(shown.cacheKey(), key);
  EXPECT_TRUE(shown.isDetached()) << "the box or the painter kept a second reference";

  // Exact black and white, pixel for pixel as in the committed file, which
  // is read here apart from the program's own decoding.
  const QImage file =
      QImage(QStringLiteral(":/pictures/image07.bmp"), "BMP").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(file.size(), QSize(260, 310));
  const QImage interior = painted.copy(2, 2, 260, 310);
  int black = 0;
  for (int y = 0; y < 310; ++y) {
    for (int x = 0; x < 260; ++x) {
      ASSERT_EQ(interior.pixel(x, y), file.pixel(x, y)) << x << "," << y;
      black += interior.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    }
  }
  EXPECT_GT(black, 1000) << "a frame is a line drawing, not a blank";
}

TEST(Form1Pictures, BoxShowsOnlyItsBackgroundUntilTheFirstShowThenThePictureOneToOne) {
  Form1 form;
  form.show();
  form.waitForFirstActivation(std::chrono::seconds{30});
  form.runEventPump();
  // Active, with the keys going to the box, and still no animation started.
  EXPECT_TRUE(form.isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), &form.picture1());
  EXPECT_EQ(form.picture1().picture(), nullptr);

  const QRgb background = form.picture1().palette().button().color().rgb();
  const QImage before = rendered(form.picture1());
  for (int y = 2; y < 312; ++y) {
    for (int x = 2; x < 262; ++x) {
      ASSERT_EQ(before.pixel(x, y), background) << x << "," << y;
    }
  }

  form.showPicture(form.pictureOfHolder(5));
  const QImage after = rendered(form.picture1());
  // The frame fills the visible interior exactly: no strip of background
  // on the right or at the bottom.
  EXPECT_EQ(after.copy(2, 2, 260, 310), pictureImage(form, 5));
  // The edge is drawn around it, untouched by the picture.
  EXPECT_EQ(after.copy(0, 0, 264, 2), before.copy(0, 0, 264, 2));
  EXPECT_EQ(after.copy(0, 0, 2, 312), before.copy(0, 0, 2, 312));
  EXPECT_EQ(after.copy(262, 0, 2, 312), before.copy(262, 0, 2, 312));
}

TEST(Form1Pictures, SunkenEdgeIsDarkAboveAndLightBelow) {
  Form1 form;
  const QImage box = rendered(form.picture1());
  const QPalette& palette = form.picture1().palette();
  EXPECT_EQ(box.pixel(10, 0), palette.dark().color().rgb());
  EXPECT_EQ(box.pixel(10, 1), palette.shadow().color().rgb());
  EXPECT_EQ(box.pixel(0, 10), palette.dark().color().rgb());
  EXPECT_EQ(box.pixel(263, 10), palette.light().color().rgb());
  EXPECT_EQ(box.pixel(262, 10), palette.midlight().color().rgb());
  EXPECT_NE(box.pixel(10, 0), box.pixel(263, 10));
}

TEST(Form1Pictures, NewPicturesComeAtLeastOneRefreshApart) {
  Form1 form;
  const auto period = std::chrono::milliseconds{40};
  form.setRefreshPeriod(period);
  const auto start = std::chrono::steady_clock::now();
  for (int number = 1; number <= 4; ++number) {
    form.showPicture(form.pictureOfHolder(number));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * period);
  EXPECT_EQ(form.picture1().picture(), &form.Image(4).picture());
}

// A screen's reported refresh rate paces new pictures only where it is one a
// real screen has; anything else is taken as the usual 60 Hz.
TEST(RefreshPeriod, ComesFromAPlausibleRateOnlyElseFrom60Hertz) {
  struct Case {
    double reported;
    std::chrono::nanoseconds period;
  };
  const std::chrono::nanoseconds sixtyHertz{16666666};
  const Case cases[] = {
      {60.0, sixtyHertz},
      {144.0, std::chrono::nanoseconds{6944444}},
      {20.0, std::chrono::nanoseconds{50000000}},
      {500.0, std::chrono::nanoseconds{2000000}},
      {0.0, sixtyHertz},
      {1.0, sixtyHertz},
      {10.0, sixtyHertz},
      {19.9, sixtyHertz},
      {500.5, sixtyHertz},
      {1e12, sixtyHertz},
      {-60.0, sixtyHertz},
      {std::numeric_limits<double>::quiet_NaN(), sixtyHertz},
      {std::numeric_limits<double>::infinity(), sixtyHertz},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefreshPacing::periodFor(c.reported), c.period) << c.reported;
  }
}

}  // namespace
}  // namespace quorvane::display
