// The program at scale 2, on X11 (QT_SCALE_FACTOR=2) and on weston at
// --scale=2: the display box is the 1x box with each pixel made 2 x 2 device
// pixels, its 2-pixel sunken edge 4 device pixels wide and nothing between
// the edge and the picture left unpainted, and the picture still exactly one
// of the frames.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <thread>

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

// Checks the box at scale 2 against the same box at 1x: each pixel even, the
// edge the same colours, the interior one of the frames.
void expectTheOneTimesBoxAtTwice(const BoxPixels& once, const BoxPixels& twice) {
  EXPECT_EQ(twice.uneven, 0) << "pixels of the box not one colour at 2x, the first at "
                             << twice.firstUneven.x() << ", " << twice.firstUneven.y();
  int edgeDifferences = 0;
  QPoint firstDifference(-1, -1);
  for (int y = 0; y < boxHeight; ++y) {
    for (int x = 0; x < boxWidth; ++x) {
      if (once.onEdge(x, y) && once.at(x, y) != twice.at(x, y) && edgeDifferences++ == 0) {
        firstDifference = {x, y};
      }
    }
  }
  EXPECT_EQ(edgeDifferences, 0) << "the edge differs from the 1x edge, first at "
                                << firstDifference.x() << ", " << firstDifference.y();
  const InteriorCapture interior =
      InteriorCapture::of([&](int x, int y) { return twice.at(x + boxEdge, y + boxEdge); });
  EXPECT_TRUE(FramePictures::committed().entryOf(interior).has_value())
      << "the picture at 2x is none of the frames";
}

// Waits until `read` gives a box whose interior is one of the frames.
template <typename Read>
std::optional<BoxPixels> boxShowingAFrame(Read&& read) {
  const Deadline deadline = deadlineIn(startLimit);
  while (Clock::now() < deadline) {
    if (std::optional<BoxPixels> box = read()) {
      const InteriorCapture interior =
          InteriorCapture::of([&](int x, int y) { return box->at(x + boxEdge, y + boxEdge); });
      if (FramePictures::committed().entryOf(interior)) {
        return box;
      }
    }
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

// On X11 with no window manager, the window is the box.
std::optional<BoxPixels> x11Box(const std::string& scaleFactor) {
  XServerSession::Options options;
  options.withWindowManager = false;
  XServerSession session(options);
  XConnection x(session.displayName());
  ProgramScreen screen(x);
  std::vector<std::string> environment = session.environment();
  environment.insert(environment.end(),
                     {"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR=" + scaleFactor});
  RunningProgram program(QUORVANE_PROGRAM, environment);
  screen.findWindow(program.process(), deadlineIn(startLimit), programTitle,
                    ProgramScreen::Management::none);
  const int scale = std::stoi(scaleFactor);
  std::string lastLook = "the window was never read";
  const auto box = boxShowingAFrame([&]() -> std::optional<BoxPixels> {
    const ProgramScreen::Image image = screen.captureWindow();
    if (image.width != boxWidth * scale || image.height != boxHeight * scale) {
      lastLook = "the window was " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " pixels";
      return std::nullopt;
    }
    lastLook = "the window's interior showed none of the frames";
    return readBox(image, {0, 0}, scale);
  });
  if (!box) {
    saveFailureEvidence(currentTestFileStem() + "-x11-at-" + scaleFactor + "x",
                        {&screen, program.pid(), program.errorOutput(), nullptr,
                         "gave up waiting for a frame: " + lastLook});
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
  const auto box = boxShowingAFrame([&]() -> std::optional<BoxPixels> {
    const ProgramScreen::Image image = screen.captureWindow();
    if (image.pixels.empty()) {
      lastLook = "the output window could not be read";
      return std::nullopt;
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
      return std::nullopt;
    }
    lastLook = "entry " + std::to_string(placement->entry) + " at " + std::to_string(placement->x) +
               ", " + std::to_string(placement->y);
    if (placement->x < boxEdge || placement->y < boxEdge) {
      lastLook += ", too near the output's edge for the box around it";
      return std::nullopt;
    }
    return readBox(image, {(placement->x - boxEdge) * scale, (placement->y - boxEdge) * scale},
                   scale);
  });
  if (!box) {
    saveFailureEvidence(currentTestFileStem() + "-weston-at-" + std::to_string(scale) + "x",
                        {&screen, program.pid(), program.errorOutput(), &session,
                         "gave up waiting for a frame: " + lastLook});
  }
  EXPECT_TRUE(program.process().running()) << program.errorOutput();
  program.process().stop();
  return box;
}

TEST(ScaleTwo, OnX11TheBoxIsTheOneTimesBoxAtTwiceItsSize) {
  const auto once = x11Box("1");
  ASSERT_TRUE(once.has_value()) << "no frame at 1x";
  const auto twice = x11Box("2");
  ASSERT_TRUE(twice.has_value()) << "no frame at 2x";
  expectTheOneTimesBoxAtTwice(*once, *twice);
}

TEST(ScaleTwo, OnWestonTheBoxIsTheOneTimesBoxAtTwiceItsSize) {
  const auto once = westonBox(1);
  ASSERT_TRUE(once.has_value()) << "no frame at 1x";
  const auto twice = westonBox(2);
  ASSERT_TRUE(twice.has_value()) << "no frame at 2x";
  expectTheOneTimesBoxAtTwice(*once, *twice);
}

}  // namespace
}  // namespace quorvane::e2e
