// The program at a scale other than 1: on X11 from QT_SCALE_FACTOR or
// QT_SCREEN_SCALE_FACTORS, whole or fractional, and on weston at --scale=2.
// It runs at the whole scale nearest the one asked for (at least 1), and the
// display box is the 1x box with each pixel made that many device pixels
// square: every 1-pixel line of the drawing as wide everywhere, both tones of
// the 2-pixel sunken edge as wide, nothing between the edge and the picture
// left unpainted, and the picture still exactly one of the frames.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/compositor_pointer.h"
#include "harness/compositor_session.h"
#include "harness/failure_evidence.h"
#include "harness/program_test.h"

namespace quorvane::e2e {
namespace {

// The visible box: the window's interior, 264 x 312 pixels, edge included.
constexpr int boxWidth = 264;
constexpr int boxHeight = 312;
constexpr int boxEdge = InteriorCapture::boxEdge;

// The visible box read from a capture at `scale` device pixels per pixel,
// its top-left device pixel at `origin`: one colour per pixel, and how many
// of its pixels are not one colour over all their device pixels.
struct BoxPixels {
  std::vector<std::uint32_t> colours;  // row by row, boxWidth per row
  int uneven = 0;
  QPoint firstUneven{-1, -1};

  std::uint32_t at(int x, int y) const {
    return colours[static_cast<std::size_t>(y) * boxWidth + x];
  }
  bool onEdge(int x, int y) const { return x < boxEdge || x >= boxWidth - boxEdge || y < boxEdge; }
};

BoxPixels readBox(const ProgramScreen::Image& screen, QPoint origin, int scale) {
  BoxPixels box;
  box.colours.reserve(static_cast<std::size_t>(boxWidth) * boxHeight);
  for (int y = 0; y < boxHeight; ++y) {
    for (int x = 0; x < boxWidth; ++x) {
      const int left = origin.x() + x * scale;
      const int top = origin.y() + y * scale;
      const std::uint32_t colour = screen.at(left, top);
      bool even = true;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          even = even && screen.at(left + dx, top + dy) == colour;
        }
      }
      if (!even && box.uneven++ == 0) {
        box.firstUneven = {x, y};
      }
      box.colours.push_back(colour);
    }
  }
  return box;
}

// The box's interior, inside its edge.
InteriorCapture interiorOf(const BoxPixels& box) {
  return InteriorCapture::of([&](int x, int y) { return box.at(x + boxEdge, y + boxEdge); });
}

// Checks the box at a whole scale against the same box at 1x: each pixel
// even, so that every 1-pixel line of the drawing is `scale` device pixels
// wide; the edge the same colours, both its tones as wide; the interior one
// of the frames.
void expectTheOneTimesBoxAt(int scale, const BoxPixels& once, const BoxPixels& scaled) {
  EXPECT_EQ(scaled.uneven, 0) << "pixels of the box not one colour at " << scale
                              << "x, the first at " << scaled.firstUneven.x() << ", "
                              << scaled.firstUneven.y();
  int edgeDifferences = 0;
  QPoint firstDifference(-1, -1);
  for (int y = 0; y < boxHeight; ++y) {
    for (int x = 0; x < boxWidth; ++x) {
      if (once.onEdge(x, y) && once.at(x, y) != scaled.at(x, y) && edgeDifferences++ == 0) {
        firstDifference = {x, y};
      }
    }
  }
  EXPECT_EQ(edgeDifferences, 0) << "the edge differs from the 1x edge, first at "
                                << firstDifference.x() << ", " << firstDifference.y();
  EXPECT_TRUE(FramePictures::committed().entryOf(interiorOf(scaled)).has_value())
      << "the picture at " << scale << "x is none of the frames";
}

// The program on X11 with no window manager, `scaleVariables` in its
// environment; its window is the box, which it shows at `wholeScale` device
// pixels per pixel: nullopt if the window is not that size or shows no frame.
std::optional<BoxPixels> x11Box(const std::vector<std::string>& scaleVariables, int wholeScale) {
  XServerSession::Options options;
  options.withWindowManager = false;
  XServerSession session(options);
  XConnection x(session.displayName());
  ProgramScreen screen(x);
  std::vector<std::string> environment = session.environment();
  environment.insert(environment.end(), {"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY",
                                         "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"});
  environment.insert(environment.end(), scaleVariables.begin(), scaleVariables.end());
  RunningProgram program(QUORVANE_PROGRAM, environment);
  screen.findWindow(program.process(), deadlineIn(startLimit), programTitle,
                    ProgramScreen::Management::none);
  std::string lastLook = "the window was never read";
  std::optional<BoxPixels> box;
  bool wrongSize = false;
  screen.waitForPicture(program.process(), deadlineIn(startLimit), [&] {
    const ProgramScreen::Image image = screen.captureWindow();
    if (image.width != boxWidth * wholeScale || image.height != boxHeight * wholeScale) {
      lastLook = "the window was " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " pixels";
      // The window has its size from the start: no point in waiting.
      return wrongSize = !image.pixels.empty();
    }
    lastLook = "the window's interior showed none of the frames";
    BoxPixels read = readBox(image, {0, 0}, wholeScale);
    if (!FramePictures::committed().entryOf(interiorOf(read))) {
      return false;
    }
    box = std::move(read);
    return true;
  });
  if (!box) {
    ADD_FAILURE() << "at " << wholeScale << "x: " << lastLook;
    if (!wrongSize) {
      saveFailureEvidence(currentTestFileStem() + "-x11-at-" + std::to_string(wholeScale) + "x",
                          {&screen, program.pid(), program.errorOutput(), nullptr,
                           "gave up waiting for a frame: " + lastLook});
    }
  }
  program.process().stop();
  return box;
}

// On weston: the picture looked for in the output read at every scale-th
// device pixel, the box around it.
std::optional<BoxPixels> westonBox(int scale) {
  CompositorSession session(Compositor::weston, scale);
  XConnection x(session.xDisplayName());
  XTestInput input(x);
  ProgramScreen screen(x);
  screen.watchWindow(session.outputWindow());
  // Weston draws its cursor into the output: it waits in a corner where it
  // cannot lie over the picture.
  if (!placeCompositorPointer(session, input, screen, pointerCorner, deadlineIn(changeLimit))) {
    ADD_FAILURE() << "weston's cursor did not come to the output's corner";
    return std::nullopt;
  }
  RunningProgram program(QUORVANE_PROGRAM, session.clientEnvironment());
  std::string lastLook = "the output was never read";
  std::optional<BoxPixels> box;
  screen.waitForPicture(program.process(), deadlineIn(startLimit), [&] {
    const ProgramScreen::Image image = screen.captureWindow();
    if (image.pixels.empty()) {
      lastLook = "the output window could not be read";
      return false;
    }
    std::vector<std::uint8_t> classes;
    const int width = image.width / scale;
    const int height = image.height / scale;
    for (int y = 0; y < height; ++y) {
      for (int x0 = 0; x0 < width; ++x0) {
        classes.push_back(InteriorCapture::classOf(image.at(x0 * scale, y * scale)));
      }
    }
    const auto placement = FramePictures::committed().find(classes, width, height);
    if (!placement) {
      lastLook = "no frame picture on the output, read at every " + std::to_string(scale) +
                 " device pixels";
      return false;
    }
    lastLook = "entry " + std::to_string(placement->entry) + " at " + std::to_string(placement->x) +
               ", " + std::to_string(placement->y);
    if (placement->x < boxEdge || placement->y < boxEdge) {
      lastLook += ", too near the output's edge for the box around it";
      return false;
    }
    box =
        readBox(image, {(placement->x - boxEdge) * scale, (placement->y - boxEdge) * scale}, scale);
    return true;
  });
  if (!box) {
    ADD_FAILURE() << "on weston at " << scale << "x: " << lastLook;
    saveFailureEvidence(currentTestFileStem() + "-weston-at-" + std::to_string(scale) + "x",
                        {&screen, program.pid(), program.errorOutput(), &session,
                         "gave up waiting for a frame: " + lastLook});
  }
  EXPECT_TRUE(program.process().running()) << program.errorOutput();
  program.process().stop();
  return box;
}

// A scale asked for on X11, and the whole scale the program runs at.
struct AskedScale {
  const char* name;
  std::string variable;  // NAME=value
  int wholeScale;
};

void PrintTo(const AskedScale& asked, std::ostream* out) { *out << asked.variable; }

class X11Scale : public ::testing::TestWithParam<AskedScale> {
 protected:
  // The box at 1x, read once for all the cases.
  static void SetUpTestSuite() { once_ = x11Box({}, 1); }
  static void TearDownTestSuite() { once_.reset(); }
  static inline std::optional<BoxPixels> once_;
};

TEST_P(X11Scale, TheBoxIsTheOneTimesBoxAtTheWholeScaleNearest) {
  ASSERT_TRUE(once_.has_value()) << "no frame at 1x";
  const auto scaled = x11Box({GetParam().variable}, GetParam().wholeScale);
  ASSERT_TRUE(scaled.has_value());
  expectTheOneTimesBoxAt(GetParam().wholeScale, *once_, *scaled);
}

// QT_SCREEN_SCALE_FACTORS=1.5 is what the KDE Plasma session on X11 sets at
// 150 %; QT_SCALE_FACTOR multiplies whatever the screen's own factor is.
INSTANTIATE_TEST_SUITE_P(
    , X11Scale,
    ::testing::Values(AskedScale{"ScaleFactor2", "QT_SCALE_FACTOR=2", 2},
                      AskedScale{"ScaleFactor1_25", "QT_SCALE_FACTOR=1.25", 1},
                      AskedScale{"ScaleFactor1_5", "QT_SCALE_FACTOR=1.5", 2},
                      AskedScale{"ScaleFactor1_75", "QT_SCALE_FACTOR=1.75", 2},
                      AskedScale{"ScreenScaleFactors1_25", "QT_SCREEN_SCALE_FACTORS=1.25", 1},
                      AskedScale{"ScreenScaleFactors1_5", "QT_SCREEN_SCALE_FACTORS=1.5", 2},
                      AskedScale{"ScreenScaleFactors1_75", "QT_SCREEN_SCALE_FACTORS=1.75", 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WestonScale, AtScaleTwoTheBoxIsTheOneTimesBoxAtTwiceItsSize) {
  const auto once = westonBox(1);
  ASSERT_TRUE(once.has_value()) << "no frame at 1x";
  const auto twice = westonBox(2);
  ASSERT_TRUE(twice.has_value()) << "no frame at 2x";
  expectTheOneTimesBoxAt(2, *once, *twice);
}

}  // namespace
}  // namespace quorvane::e2e
