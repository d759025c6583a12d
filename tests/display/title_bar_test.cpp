// The window's own title bar and frame, as drawn where the window system
// draws none: its geometry, the interior it leaves to the display box, and
// the title text, elided at its end where it does not fit.

#include "display/title_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace quorvane::display {
namespace {

// The columns of the strip that hold anything but its colour at the right end.
std::vector<int> markedColumns(const QImage& image, const QRect& strip) {
  const QRgb stripColour = image.pixel(strip.right(), strip.bottom());
  std::vector<int> columns;
  for (int x = strip.left(); x <= strip.right(); ++x) {
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      if (image.pixel(x, y) != stripColour) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

TEST(TitleBar, FramesTheInteriorAndFixesTheWindowsSize) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quorvane SpaceBar+-/*mouse,. ESC"));
  const TitleBar titleBar(QSize(264, 312), &window);
  EXPECT_EQ(window.minimumSize(), QSize(270, 344));
  EXPECT_EQ(window.maximumSize(), QSize(270, 344));
  EXPECT_EQ(titleBar.geometry(), QRect(0, 0, 270, 344));
  EXPECT_EQ(titleBar.interiorRect(), QRect(3, 29, 264, 312));
  // The interior is left to the widget laid over it, every pixel of it.
  const QRegion mask = titleBar.mask();
  EXPECT_FALSE(mask.intersects(QRect(3, 29, 264, 312)));
  EXPECT_EQ(mask, QRegion(0, 0, 270, 344).subtracted(QRegion(3, 29, 264, 312)));
}

TEST(TitleBar, ShowsTheTitleFromTheLeftAndElidesItAtItsEnd) {
  QWidget window;
  const TitleBar titleBar(QSize(264, 312), &window);
  const QRect strip(3, 3, 264, 26);

  window.setWindowTitle(QStringLiteral("Quorvane"));
  const std::vector<int> shortTitle = markedColumns(window.grab().toImage(), strip);
  ASSERT_FALSE(shortTitle.empty()) << "no title text";
  EXPECT_LT(shortTitle.front(), 3 + 12);
  EXPECT_LT(shortTitle.back(), 3 + 132) << "a short title takes the strip's left part only";

  window.setWindowTitle(QString(80, QLatin1Char('W')));
  const std::vector<int> longTitle = markedColumns(window.grab().toImage(), strip);
  ASSERT_FALSE(longTitle.empty());
  EXPECT_GT(longTitle.back(), 3 + 200) << "a long title runs to near the strip's end";
  EXPECT_LT(longTitle.back(), strip.right() - 2) << "and stops short of it";
}

}  // namespace
}  // namespace quorvane::display
