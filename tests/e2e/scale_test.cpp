// The program at a scale other than 1: on X11 from QT_SCALE_FACTOR or
// QT_SCREEN_SCALE_FACTORS, whole or fractional, and on weston at --scale=2 and
// sway at `output * scale 2`. It runs at the whole scale nearest the one asked
// for (at least 1), and the display box is the 1x box with each pixel made
// that many device pixels square: every 1-pixel line of the drawing as wide
// everywhere, both tones of the 2-pixel sunken edge as wide, nothing between
// the edge and the picture left unpainted, and the picture still exactly one
// of the frames. And on sway at the fractional scales 1.25, 1.5 and 1.75: the
// window's size on the output, and what becomes of its lines there (printed).

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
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
// The window around the box on Wayland: its own 3-pixel frame, and its
// 26-pixel title strip above the box.
constexpr int frameWidth = 3;
constexpr int stripHeight = 26;
constexpr int windowWidth = boxWidth + 2 * frameWidth;
constexpr int windowHeight = boxHeight + 2 * frameWidth + stripHeight;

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

// On a compositor: the picture looked for in the output read at every
// scale-th device pixel, the box around it.
std::optional<BoxPixels> compositorBox(Compositor compositor, int scale) {
  CompositorSession session(compositor, scale);
  XConnection x(session.xDisplayName());
  XTestInput input(x);
  ProgramScreen screen(x);
  screen.watchWindow(session.outputWindow());
  // The compositor draws its cursor into the output: it waits in a corner
  // where it cannot lie over the picture.
  if (!placeCompositorPointer(session, input, screen, pointerCorner, deadlineIn(changeLimit))) {
    ADD_FAILURE() << nameOf(compositor) << "'s cursor did not come to the output's corner";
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
    ADD_FAILURE() << "on " << nameOf(compositor) << " at " << scale << "x: " << lastLook;
    saveFailureEvidence(
        currentTestFileStem() + "-" + nameOf(compositor) + "-at-" + std::to_string(scale) + "x",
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

class ScaleTwoOnACompositor : public ::testing::TestWithParam<Compositor> {};

TEST_P(ScaleTwoOnACompositor, TheBoxIsTheOneTimesBoxAtTwiceItsSize) {
  const auto once = compositorBox(GetParam(), 1);
  ASSERT_TRUE(once.has_value()) << "no frame at 1x";
  const auto twice = compositorBox(GetParam(), 2);
  ASSERT_TRUE(twice.has_value()) << "no frame at 2x";
  expectTheOneTimesBoxAt(2, *once, *twice);
}

// kwin_wayland's --scale, nested on X11, sizes its output window but leaves
// its clients at scale 1 (its outputs tell them 1), so it has no case here.
INSTANTIATE_TEST_SUITE_P(Compositors, ScaleTwoOnACompositor,
                         ::testing::Values(Compositor::weston, Compositor::sway),
                         [](const ::testing::TestParamInfo<Compositor>& param) {
                           return nameOf(param.param);
                         });

// The window at a fractional scale on sway (and, to set beside it, at 1
// and 2). It keeps its size in the
// compositor's own pixels, 270 x 344 (the box in the window's frame, under
// its title strip), so on the output it covers that size times the scale. What becomes of the
// one-pixel lines is printed, measured as the whole scales are: how many of the picture's device
// pixels are black, white or neither, and how wide the lines are across (the runs of dark pixels
// along each row, where a line crosses it). Qt asks for the fractional scale only where the program
// would leave the scale unrounded; as it rounds it, Qt draws at the whole scale sway offers beside
// it (2), and sway shrinks that picture to fit.
struct FractionalCase {
  double scale;
  const char* name;
};

class FractionalScaleOnSway : public ::testing::TestWithParam<FractionalCase> {};

TEST_P(FractionalScaleOnSway, TheWindowKeepsItsSizeInTheCompositorsPixels) {
  const double scale = GetParam().scale;
  CompositorSession session(Compositor::sway, scale);
  XConnection x(session.xDisplayName());
  XTestInput input(x);
  ProgramScreen screen(x);
  screen.watchWindow(session.outputWindow());
  ASSERT_TRUE(
      placeCompositorPointer(session, input, screen, pointerCorner, deadlineIn(changeLimit)));
  RunningProgram program(QUORVANE_PROGRAM, session.clientEnvironment());

  // The window: the extent of its white (the box's ground and the frame's
  // light edge; at a fractional scale sway's desktop is no longer one
  // colour), off the output's outermost pixels, where the cursor waits;
  // measured once it has kept one size for a while.
  const auto whiteOn = [](const ProgramScreen::Image& image) {
    constexpr int border = 4;
    QRect found;
    for (int y = border; y < image.height - border; ++y) {
      for (int x0 = border; x0 < image.width - border; ++x0) {
        if ((image.at(x0, y) & 0xFFFFFFU) == 0xFFFFFFU) {
          found |= QRect(x0, y, 1, 1);
        }
      }
    }
    return found;
  };
  // The white reaches to the frame's one-pixel outline.
  const QSize expected(static_cast<int>(std::lround((windowWidth - 2) * scale)),
                       static_cast<int>(std::lround((windowHeight - 2) * scale)));
  ProgramScreen::Image image;
  QRect window;
  int same = 0;
  const Deadline deadline = deadlineIn(startLimit);
  while (same < 5 && Clock::now() < deadline) {
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(program.process().running()) << program.errorOutput();
    image = screen.captureWindow();
    if (image.pixels.empty()) {
      continue;
    }
    const QRect now = whiteOn(image);
    same = !now.isEmpty() && now == window ? same + 1 : 0;
    window = now;
  }
  ASSERT_EQ(same, 5) << "the window never kept one size on the output";
  // Where the window meets the desktop, the shrunk picture mixes the two.
  EXPECT_LE(std::abs(window.width() - expected.width()), 2)
      << "the window " << window.width() << " device pixels wide, " << expected.width()
      << " expected";
  EXPECT_LE(std::abs(window.height() - expected.height()), 2)
      << "the window " << window.height() << " device pixels high, " << expected.height()
      << " expected";

  // The picture: inside the frame, the strip and the box's edge, a device
  // pixel further in on each side.
  const auto in = [&](int pixels) { return static_cast<int>(std::ceil(pixels * scale)) + 1; };
  const int side = in(frameWidth + boxEdge);
  const QRect picture =
      window.adjusted(side, in(frameWidth + stripHeight + boxEdge), -side, -in(frameWidth));
  long black = 0;
  long white = 0;
  long neither = 0;
  std::array<long, 5> runs{};  // dark runs 1, 2, 3, 4 and more than 4 pixels long
  for (int y = picture.top(); y <= picture.bottom(); ++y) {
    int run = 0;
    for (int x0 = picture.left(); x0 <= picture.right() + 1; ++x0) {
      const std::uint32_t colour = x0 <= picture.right() ? image.at(x0, y) & 0xFFFFFFU : 0xFFFFFFU;
      if (x0 <= picture.right()) {
        black += colour == 0 ? 1 : 0;
        white += colour == 0xFFFFFFU ? 1 : 0;
        neither += colour != 0 && colour != 0xFFFFFFU ? 1 : 0;
      }
      // Dark: below the middle grey.
      const int grey =
          static_cast<int>(((colour >> 16) & 0xFFU) + ((colour >> 8) & 0xFFU) + (colour & 0xFFU)) /
          3;
      if (grey < 128) {
        ++run;
      } else if (run > 0) {
        ++runs[static_cast<std::size_t>(std::min(run, 5) - 1)];
        run = 0;
      }
    }
  }
  const long all = black + white + neither;
  ASSERT_GT(all - white, 0) << "no lines in the box";
  const long lineRuns = runs[0] + runs[1] + runs[2] + runs[3];
  const auto percent = [](long part, long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
  };
  std::printf(
      "[ fractional ] sway at %s %%: window %d x %d device pixels; picture %.1f %% white, "
      "%.1f %% black, %.1f %% neither; lines across: 1 px %.0f %%, 2 px %.0f %%, 3 px %.0f %%, "
      "4 px %.0f %%\n",
      GetParam().name, window.width(), window.height(), percent(white, all), percent(black, all),
      percent(neither, all), percent(runs[0], lineRuns), percent(runs[1], lineRuns),
      percent(runs[2], lineRuns), percent(runs[3], lineRuns));
  program.process().stop();
}

INSTANTIATE_TEST_SUITE_P(Scales, FractionalScaleOnSway,
                         ::testing::Values(FractionalCase{1, "100"}, FractionalCase{1.25, "125"},
                                           FractionalCase{1.5, "150"}, FractionalCase{1.75, "175"},
                                           FractionalCase{2, "200"}),
                         [](const ::testing::TestParamInfo<FractionalCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quorvane::e2e
