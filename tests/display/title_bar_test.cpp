// The window's own title bar and frame, as drawn where the window system
// draws none: its geometry, the interior it leaves to the display box, and
// the title text, elided at its end where it does not fit.

#include "display/title_bar.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "display/title_colours.h"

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

TEST(TitleBar, WantsAMoveOnlyFromALeftPressOnTheStripNotReleasedSince) {
  struct Step {
    QEvent::Type type;
    Qt::MouseButton button;
    QPointF position;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool wanted;
  };
  const QPointF onStrip(60, 12);
  const Case cases[] = {
      {"left press on the strip", {{QEvent::MouseButtonPress, Qt::LeftButton, onStrip}}, true},
      {"and its release in the same pump",
       {{QEvent::MouseButtonPress, Qt::LeftButton, onStrip},
        {QEvent::MouseButtonRelease, Qt::LeftButton, onStrip}},
       false},
      {"released off the strip",
       {{QEvent::MouseButtonPress, Qt::LeftButton, onStrip},
        {QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(60, 200)}},
       false},
      {"right press on the strip", {{QEvent::MouseButtonPress, Qt::RightButton, onStrip}}, false},
      {"left press on the frame above the strip",
       {{QEvent::MouseButtonPress, Qt::LeftButton, QPointF(60, 1)}},
       false},
  };
  for (const Case& c : cases) {
    QWidget window;
    TitleBar titleBar(QSize(264, 312), &window);
    for (const Step& step : c.steps) {
      const Qt::MouseButtons held =
          step.type == QEvent::MouseButtonPress ? Qt::MouseButtons(step.button) : Qt::NoButton;
      QMouseEvent event(step.type, step.position, step.position, step.button, held, Qt::NoModifier);
      QCoreApplication::sendEvent(&titleBar, &event);
    }
    EXPECT_EQ(titleBar.moveWanted(), c.wanted) << c.what;
    // The window is not shown, so there is nothing to move: the wanted move
    // is dropped all the same, and the next pump asks for nothing.
    EXPECT_FALSE(titleBar.askForWantedMove()) << c.what;
    EXPECT_FALSE(titleBar.moveWanted()) << c.what;
  }
}

// The press and its release come in together, as a touchpad tap sends them:
// the press is delivered in the pump, and the release is read by the toolkit
// but still waits in its queue when the pump asks for the move. Asked for
// then, the move would carry the release's serial, and some compositors
// (sway) would move the window with no button held.
TEST(TitleBar, AReleaseTheToolkitHasReadButNotDeliveredCancelsTheMove) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quorvane SpaceBar+-/*mouse,. ESC"));
  TitleBar titleBar(QSize(264, 312), &window);
  window.show();
  QWindow* const handle = window.windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPointF onStrip(60, 12);
  const QPointF global = handle->mapToGlobal(onStrip.toPoint());
  const auto press = [&] {
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, onStrip, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  };
  const auto release = [&]<typename Delivery>(Delivery) {
    QWindowSystemInterface::handleMouseEvent<Delivery>(handle, onStrip, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
  };

  press();
  ASSERT_TRUE(titleBar.moveWanted()) << "the press did not reach the strip";
  EXPECT_TRUE(titleBar.askForWantedMove()) << "a press still held asks for the move";
  release(QWindowSystemInterface::SynchronousDelivery{});

  press();
  ASSERT_TRUE(titleBar.moveWanted());
  release(QWindowSystemInterface::AsynchronousDelivery{});
  ASSERT_GT(QWindowSystemInterface::windowSystemEventsQueued(), 0) << "the release was delivered";
  EXPECT_FALSE(titleBar.askForWantedMove()) << "asked for a move after the release was read";
  EXPECT_EQ(QWindowSystemInterface::windowSystemEventsQueued(), 0);
  EXPECT_FALSE(titleBar.moveWanted());
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

TEST(TitleColours, ContrastRatioRunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
  struct Case {
    QColor first;
    QColor second;
    double ratio;
  };
  const Case cases[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::black, 21.0},
      {QColor(48, 140, 198), QColor(48, 140, 198), 1.0},
      {QColor(184, 184, 184), Qt::white, 1.98},  // the grey strip with white text
      {QColor(48, 140, 198), Qt::white, 3.69},   // the blue strip with white text
      {QColor(48, 140, 198), Qt::black, 5.69},
      {QColor(118, 118, 118), Qt::white, 4.54},  // the lightest grey that reads on white
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(contrastRatio(c.first, c.second), c.ratio, 0.01)
        << qPrintable(c.first.name()) << " on " << qPrintable(c.second.name());
  }
}

TEST(TitleColours, TextReadsOnItsStripActiveAndInactive) {
  // The toolkit's own palette, a light one whose highlighted text already
  // reads on its highlight, and one in which no text colour reads on the
  // strip, so that black or white has to stand in.
  QPalette light = QApplication::palette();
  light.setColor(QPalette::Highlight, QColor(0, 0, 128));
  light.setColor(QPalette::HighlightedText, QColor(255, 255, 224));
  light.setColor(QPalette::Mid, QColor(64, 64, 64));
  QPalette murky = QApplication::palette();
  for (const QPalette::ColorRole role :
       {QPalette::Highlight, QPalette::Mid, QPalette::HighlightedText, QPalette::WindowText,
        QPalette::BrightText}) {
    murky.setColor(role, QColor(120, 120, 120));
  }
  struct Case {
    const char* what;
    QPalette palette;
    bool active;
    QColor expectedText;  // invalid: whatever reads
  };
  const Case cases[] = {
      {"toolkit, active", QApplication::palette(), true, {}},
      {"toolkit, inactive", QApplication::palette(), false, {}},
      {"light, active: its highlighted text", light, true, QColor(255, 255, 224)},
      {"light, inactive: its highlighted text on the dark mid", light, false,
       QColor(255, 255, 224)},
      {"murky, active: black stands in", murky, true, Qt::black},
  };
  for (const Case& c : cases) {
    const TitleColours colours = titleColours(c.palette, c.active);
    const QPalette::ColorGroup group = c.active ? QPalette::Active : QPalette::Inactive;
    EXPECT_EQ(colours.strip, c.palette.color(group, c.active ? QPalette::Highlight : QPalette::Mid))
        << c.what;
    EXPECT_GE(contrastRatio(colours.text, colours.strip), readableContrast) << c.what;
    if (c.expectedText.isValid()) {
      EXPECT_EQ(colours.text.rgb(), c.expectedText.rgb()) << c.what;
    }
  }
}

TEST(TitleBar, PaintsItsTitleInTheReadableColour) {
  // Offscreen, the window is never the active one: the inactive strip.
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quorvane SpaceBar+-/*mouse,. ESC"));
  const TitleBar titleBar(QSize(264, 312), &window);
  const QImage image = window.grab().toImage();
  const QRect strip(3, 3, 264, 26);
  const QColor stripColour = image.pixel(strip.right(), strip.bottom());
  const TitleColours colours = titleColours(window.palette(), false);
  EXPECT_EQ(stripColour.rgb(), colours.strip.rgb());
  // The glyphs' solid pixels are the text colour itself.
  bool textColourSeen = false;
  for (int y = strip.top(); y <= strip.bottom() && !textColourSeen; ++y) {
    for (int x = strip.left(); x <= strip.right(); ++x) {
      if (image.pixel(x, y) == colours.text.rgb()) {
        textColourSeen = true;
        break;
      }
    }
  }
  EXPECT_TRUE(textColourSeen) << "no pixel of the title in " << qPrintable(colours.text.name());
}

}  // namespace
}  // namespace quorvane::display
