// The program as a native Wayland client of weston: it draws its own title
// bar and frame, shows the frames exactly, takes keys and the pointer through
// the compositor's seat, and moves with a drag on its title bar.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <set>

#include "harness/program_test.h"
#include "harness/weston_session.h"

namespace quorvane::e2e {
namespace {

// The window's own decoration around the display box: a 3-pixel frame and a
// 26-pixel title strip above the interior; the box's edge is 2 pixels wide.
constexpr int frameWidth = 3;
constexpr int stripHeight = 26;
constexpr int boxEdge = InteriorCapture::boxEdge;

// The program started afresh for each test on a weston of its own, and
// watched through weston's output window, where its picture is looked for.
class WaylandTest : public ProgramTest {
 protected:
  void SetUp() override {
    weston_ = std::make_unique<WestonSession>();
    x_ = std::make_unique<XConnection>(weston_->xDisplayName());
    input_ = std::make_unique<XTestInput>(*x_);
    // Into weston's output, which takes the X server's input, away from
    // where windows are placed.
    input_->movePointerTo({WestonSession::width - 1, WestonSession::height - 1});
    screen_ = std::make_unique<ProgramScreen>(*x_);
    screen_->watchWindow(weston_->outputWindow());
    program_ = std::make_unique<RunningProgram>(QUORVANE_PROGRAM, weston_->clientEnvironment(),
                                                RunningProgram::Priority::belowWatcher);
    const Deadline deadline = deadlineIn(startLimit);
    while (!screen_->locateInterior()) {
      ASSERT_TRUE(program_->process().running())
          << "the program ended: " << program_->errorOutput();
      ASSERT_LT(Clock::now(), deadline) << "no frame picture appeared on weston's output";
      std::this_thread::sleep_for(100ms);
    }
  }

  void TearDown() override {
    if (HasFailure() && screen_) {
      saveScreen("wayland-failure.png");
      std::cerr << "weston's log:\n" << weston_->log() << '\n';
    }
    ProgramTest::TearDown();
    // Our connection to the outer X server goes before the server does.
    program_.reset();
    input_.reset();
    x_.reset();
  }

  // Saves what weston shows, or its part `area`, as a PNG file.
  void saveScreen(const QString& path, QRect area = {}) {
    const ProgramScreen::Image screen = screen_->captureWindow();
    if (area.isNull()) {
      area = QRect(0, 0, screen.width, screen.height);
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) {
        picture.setPixel(x, y, screen.at(area.left() + x, area.top() + y));
      }
    }
    EXPECT_TRUE(picture.save(path)) << qPrintable(path);
    std::printf("[ picture ] %s\n", qPrintable(path));
  }

  // The title strip's rectangle on the screen, from where the box lies.
  QRect titleStrip() const {
    const ScreenPoint origin = screen_->interiorOrigin();
    return {origin.x - boxEdge, origin.y - boxEdge - stripHeight, 264, stripHeight};
  }

  std::unique_ptr<WestonSession> weston_;
};

TEST_F(WaylandTest, RunsAsAWaylandClientAndTakesItsKeys) {
  // Started with no DISPLAY, the program could only reach weston; and the
  // X server holds no window of its own.
  ProgramScreen xWindows(*x_);
  EXPECT_THROW(xWindows.findWindow(program_->process(), deadlineIn(1s)), std::runtime_error)
      << "the program made an X11 window";

  // From the start the frames of the large lift setting follow each other
  // forward, one per pass.
  const std::vector<int> run = screen_->entrySequence(4, deadlineIn(changeLimit));
  ASSERT_EQ(run.size(), 4U) << "the picture did not move on";
  for (std::size_t i = 1; i < run.size(); ++i) {
    EXPECT_EQ(frameSetOf(run[i]), 0) << "entry " << run[i];
    const int step = frameStep(run[i - 1], run[i]);
    EXPECT_GE(step, 1) << "from entry " << run[i - 1] << " to " << run[i];
    EXPECT_LE(step, 3) << "from entry " << run[i - 1] << " to " << run[i];
  }

  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);
  input_->tapKey("space");
  EXPECT_EQ(screen_->nextEntry(stopped, deadlineIn(changeLimit)),
            stopped + FramePictures::framesPerSet);

  input_->tapKey("Escape");
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

TEST_F(WaylandTest, ADragOnTheTitleBarMovesTheWindowAndADoubleClickInTheBoxEnds) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);

  const ScreenPoint before = screen_->interiorOrigin();
  const QRect strip = titleStrip();
  // Left of the middle, on the title text's row: a press there is on the
  // strip whatever the text.
  const ScreenPoint grip{strip.left() + 80, strip.center().y()};
  // Towards the screen's larger free side, so that the window stays on it.
  const int dx = before.x < WestonSession::width / 2 ? 120 : -120;
  const int dy = before.y < WestonSession::height / 2 ? 90 : -90;
  input_->movePointerTo(grip);
  input_->pressButton();
  // The compositor's move starts once the program has asked for it, in the
  // event pump at the end of a pass, and follows the pointer from there.
  // A few passes' worth of the program's own processor time (a pass at the
  // start-up pace counts for about 0.1 s) make sure it has pumped, however
  // slowly a loaded machine lets it run.
  const pid_t pid = program_->pid();
  const auto pressedAt = processorTimeOf(pid);
  const Deadline pumped = deadlineIn(startLimit);
  while (processorTimeOf(pid) - pressedAt < 500ms && Clock::now() < pumped) {
    std::this_thread::sleep_for(20ms);
  }
  for (int step = 1; step <= 10; ++step) {
    std::this_thread::sleep_for(30ms);
    input_->movePointerTo({grip.x + dx * step / 10, grip.y + dy * step / 10});
  }
  input_->releaseButton();
  // Weston draws the pointer into its output: away with it, to the corner
  // across from where the window went.
  input_->movePointerTo(
      {dx < 0 ? WestonSession::width - 1 : 0, dy < 0 ? WestonSession::height - 1 : 0});

  // The picture lands, whole and exact, as far off as the pointer went.
  const Deadline deadline = deadlineIn(changeLimit);
  ScreenPoint after = before;
  while (Clock::now() < deadline) {
    if (screen_->locateInterior()) {
      after = screen_->interiorOrigin();
      if (after.x - before.x == dx && after.y - before.y == dy) {
        break;
      }
    }
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(after.x - before.x, dx);
  EXPECT_EQ(after.y - before.y, dy);
  EXPECT_EQ(screen_->shownEntry(), stopped) << "the picture after the move";

  // The pointer and the keys still reach the box where it is now.
  input_->tapKey("period");
  const auto stepped = screen_->nextEntry(stopped, deadlineIn(changeLimit));
  ASSERT_TRUE(stepped.has_value()) << "the step after the move did not show";
  EXPECT_EQ(frameStep(stopped, *stepped), 1);
  input_->movePointerTo(screen_->pointInBox(130, 150));
  input_->doubleClick();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

// The title strip as it looks on screen: the title text, then the strip's
// colour alone up to its end, where a stock decoration puts its buttons. The
// picture of the whole window is kept beside the test binary.
TEST_F(WaylandTest, TheTitleBarShowsTheTitleAndNoButton) {
  const ProgramScreen::Image screen = screen_->captureWindow();
  ASSERT_FALSE(screen.pixels.empty());
  const QRect strip = titleStrip();
  const QRect window = strip.adjusted(-frameWidth, -frameWidth, frameWidth, 312 + frameWidth);

  saveScreen(QStringLiteral("wayland-window.png"), window);

  // The window is the 264 x 312 interior in its frame and under its strip,
  // no more: the desktop shows right around it, and its corners are drawn.
  ASSERT_TRUE(QRect(1, 1, WestonSession::width - 2, WestonSession::height - 2).contains(window))
      << "the window is not wholly on the screen";
  for (const QPoint outside : {QPoint(window.left() - 1, window.center().y()),
                               QPoint(window.right() + 1, window.center().y()),
                               QPoint(window.center().x(), window.top() - 1),
                               QPoint(window.center().x(), window.bottom() + 1)}) {
    EXPECT_EQ(screen.at(outside.x(), outside.y()), WestonSession::desktopColour)
        << "at " << outside.x() << ", " << outside.y();
  }
  for (const QPoint corner :
       {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()}) {
    EXPECT_NE(screen.at(corner.x(), corner.y()), WestonSession::desktopColour)
        << "at " << corner.x() << ", " << corner.y();
  }

  // The strip's colour is the one at its right end; the frame differs from it.
  const std::uint32_t stripColour = screen.at(strip.right(), strip.bottom());
  EXPECT_NE(screen.at(strip.right(), strip.top() - 1), stripColour) << "no frame above the strip";
  EXPECT_NE(screen.at(strip.right() + 1, strip.center().y()), stripColour)
      << "no frame right of the strip";

  // Which columns of the strip hold anything but its colour.
  std::vector<int> marked;
  for (int x = strip.left(); x <= strip.right(); ++x) {
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      if (screen.at(x, y) != stripColour) {
        marked.push_back(x - strip.left());
        break;
      }
    }
  }
  ASSERT_FALSE(marked.empty()) << "the strip holds no title text";
  EXPECT_LT(marked.front(), 12) << "the title text starts at the strip's left end";
  // The text runs on with no gap wider than a word space until it ends, and
  // nothing comes after it.
  for (std::size_t i = 1; i < marked.size(); ++i) {
    EXPECT_LT(marked[i] - marked[i - 1], 8) << "a gap in the strip at column " << marked[i - 1];
  }
  EXPECT_LT(marked.back(), strip.width() - 4) << "the strip's right end is drawn on";
}

}  // namespace
}  // namespace quorvane::e2e
