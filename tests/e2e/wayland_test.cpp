// The program as a native Wayland client of the compositors of the big
// desktops, each nested on its X11 back end: it draws its own title bar and
// frame and nothing else around it, moves with a drag on its title bar and
// stays put after a quick click there, and ends when the compositor goes
// away; and on each compositor it runs the table of window, key and mouse
// scenarios, taking keys and the pointer through the compositor's seat.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <set>
#include <tuple>

#include "harness/compositor_pointer.h"
#include "harness/compositor_session.h"
#include "harness/failure_evidence.h"
#include "harness/program_test.h"
#include "tests/e2e/scenario_test.h"

namespace quorvane::e2e {
namespace {

// The window's own decoration around the display box: a 3-pixel frame and a
// 26-pixel title strip above the interior; the box's edge is 2 pixels wide.
constexpr int frameWidth = 3;
constexpr int stripHeight = 26;
constexpr int boxEdge = InteriorCapture::boxEdge;

// The title strip of the active window: the toolkit's highlight colour.
constexpr std::uint32_t activeStripColour = 0x308cc6;

constexpr int outputWidth = CompositorSession::outputWidth;
constexpr int outputHeight = CompositorSession::outputHeight;

// The program started afresh for each test on a compositor of its own, and
// watched through the compositor's output window, where its picture is
// looked for. The outer X server stays reachable through DISPLAY, so that
// the program could make an X11 window there if it chose the wrong way. The
// compositor logs its protocol, so that a test can tell when the program's
// move request came.
class WaylandProgramTest : public ScenarioTest {
 protected:
  void startOn(Compositor compositor) {
    compositor_ = std::make_unique<CompositorSession>(
        compositor, 1, std::vector<std::string>{"WAYLAND_DEBUG=server"});
    x_ = std::make_unique<XConnection>(compositor_->xDisplayName());
    input_ = std::make_unique<XTestInput>(*x_);
    // A connection of its own: a search of the X server's windows reads
    // every event of its connection, and would take the damage reports of
    // the compositor's output that `screen_` waits for.
    xWindowsConnection_ = std::make_unique<XConnection>(compositor_->xDisplayName());
    xWindows_ = std::make_unique<ProgramScreen>(*xWindowsConnection_);
    screen_ = std::make_unique<ProgramScreen>(*x_);
    screen_->watchWindow(compositor_->outputWindow());
    // The compositor's pointer in step with the X pointer, in a corner of
    // the output away from where windows are placed.
    placePointer(pointerCorner);
    program_ = std::make_unique<RunningProgram>(QUORVANE_PROGRAM, compositor_->clientEnvironment(),
                                                RunningProgram::Priority::belowWatcher);
    const Deadline deadline = deadlineIn(startLimit);
    ASSERT_TRUE(screen_->waitForPicture(program_->process(), deadline,
                                        [&] { return screen_->locateInterior(); }))
        << (program_->process().running() ? "no frame picture appeared on the compositor's output"
                                          : "the program ended: " + program_->errorOutput());
    // The first pass shows entry 1: from then on the start-up loads are
    // over, and keys are no longer overwritten by the start values. (Image1's
    // picture, entry 0, shows before them, for as long as a loaded machine
    // takes over the loads.)
    ASSERT_TRUE(screen_->nextEntry(0, deadline).has_value()) << "the animation did not start";
    // Keys go to the active window: the compositor activates the new
    // window, and the window shows it in its title strip.
    ASSERT_TRUE(screen_->waitForPicture(program_->process(), deadline,
                                        [&] {
                                          screen_->locateInterior();
                                          return stripShowsActive();
                                        }))
        << (program_->process().running() ? "the window never became the active one"
                                          : "the program ended: " + program_->errorOutput());
  }

  bool stripShowsActive() {
    const ProgramScreen::Image screen = screen_->captureWindow();
    const QRect strip = titleStrip();
    return !screen.pixels.empty() && strip.top() >= 0 &&
           screen.at(strip.right(), strip.bottom()) == activeStripColour;
  }

  void TearDown() override {
    if (HasFailure() && screen_ && program_) {
      saveFailureEvidence(
          currentTestFileStem(),
          {screen_.get(), program_->pid(), program_->errorOutput(), compositor_.get(), {}});
    }
    ProgramTest::TearDown();
    // Our connection to the outer X server goes before the server does.
    program_.reset();
    xWindows_.reset();
    xWindowsConnection_.reset();
    input_.reset();
    x_.reset();
  }

  // Moves the pointer to `point` on the output, the compositor's pointer
  // with it (see placeCompositorPointer).
  void placePointer(ScreenPoint point) {
    if (!placeCompositorPointer(*compositor_, *input_, *screen_, point, deadlineIn(changeLimit))) {
      ADD_FAILURE() << "weston's cursor did not come to " << point.x << ", " << point.y;
    }
  }

  // Whether `point` shows the desktop: its one colour, or where it has none
  // (a gradient), about the colour 12 pixels further out along `out`.
  bool isDesktop(const ProgramScreen::Image& screen, QPoint point, QPoint out) const {
    const std::uint32_t colour = screen.at(point.x(), point.y());
    if (const auto desktop = compositor_->desktopColour()) {
      return colour == *desktop;
    }
    if (out.isNull()) {
      return false;
    }
    const QPoint further = point + 12 * out;
    const std::uint32_t beyond = screen.at(further.x(), further.y());
    for (const int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((colour >> shift) & 0xFFU) -
                   static_cast<int>((beyond >> shift) & 0xFFU)) > 6) {
        return false;
      }
    }
    return true;
  }

  // Saves what the compositor shows, or its part `area`, as a PNG file.
  void saveScreen(const QString& path, QRect area = {}) {
    const ProgramScreen::Image screen = screen_->captureWindow();
    if (screen.pixels.empty()) {
      return;
    }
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

  // Where the box's interior lies once it has stayed in one place for a
  // while: the compositor may still be placing the window.
  ScreenPoint settledOrigin() {
    ScreenPoint last{-1, -1};
    int same = 0;
    const Deadline deadline = deadlineIn(changeLimit);
    while (same < 3 && Clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
      if (!screen_->locateInterior()) {
        same = 0;
        continue;
      }
      const ScreenPoint now = screen_->interiorOrigin();
      same = now.x == last.x && now.y == last.y ? same + 1 : 0;
      last = now;
    }
    return last;
  }

  // Waits until the compositor has received `count` move requests in all,
  // as its protocol log tells; false if they did not come in time.
  bool waitForMoveRequests(int count) {
    const Deadline deadline = deadlineIn(changeLimit);
    while (compositor_->moveRequestsReceived() < count) {
      if (Clock::now() > deadline || !program_->process().running()) {
        return false;
      }
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  std::unique_ptr<CompositorSession> compositor_;
  std::unique_ptr<XConnection> xWindowsConnection_;
  std::unique_ptr<ProgramScreen> xWindows_;  // the outer X server's own windows
};

class WaylandTest : public WaylandProgramTest, public ::testing::WithParamInterface<Compositor> {
 protected:
  void SetUp() override { startOn(GetParam()); }
};

TEST_P(WaylandTest, RunsAsANativeWaylandClientWithItsOwnTitleBar) {
  // While the Wayland window shows, the X server that DISPLAY names gets no
  // window of the program's.
  EXPECT_THROW(xWindows_->findWindow(program_->process(), deadlineIn(2s), programTitle,
                                     ProgramScreen::Management::none),
               std::runtime_error)
      << "the program made an X11 window";
  ASSERT_TRUE(program_->process().running()) << program_->errorOutput();
  ASSERT_TRUE(screen_->locateInterior()) << "the Wayland window went";

  // The window is the 264 x 312 interior in its frame and under its strip,
  // no more: the desktop shows right around it, so the compositor draws no
  // decoration of its own; and its corners are drawn.
  const ProgramScreen::Image screen = screen_->captureWindow();
  ASSERT_FALSE(screen.pixels.empty());
  const QRect strip = titleStrip();
  const QRect window = strip.adjusted(-frameWidth, -frameWidth, frameWidth, 312 + frameWidth);
  saveScreen(QString::fromStdString(nameOf(GetParam()) + "-window.png"),
             window.adjusted(-16, -16, 16, 16));
  ASSERT_TRUE(QRect(1, 1, outputWidth - 2, outputHeight - 2).contains(window))
      << "the window is not wholly on the screen";
  // Each point just outside the window, with the way out from it.
  for (const auto& [outside, out] :
       {std::pair{QPoint(window.left() - 1, window.center().y()), QPoint(-1, 0)},
        std::pair{QPoint(window.right() + 1, window.center().y()), QPoint(1, 0)},
        std::pair{QPoint(window.center().x(), window.top() - 1), QPoint(0, -1)},
        std::pair{QPoint(window.center().x(), window.bottom() + 1), QPoint(0, 1)}}) {
    EXPECT_TRUE(isDesktop(screen, outside, out)) << "at " << outside.x() << ", " << outside.y();
  }
  for (const QPoint corner :
       {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()}) {
    EXPECT_FALSE(isDesktop(screen, corner, {0, 0})) << "at " << corner.x() << ", " << corner.y();
  }

  // The title strip: the title text from its left end, then the strip's
  // colour alone up to its right end, where a stock decoration puts its
  // buttons. The frame differs from the strip.
  const std::uint32_t stripColour = screen.at(strip.right(), strip.bottom());
  EXPECT_NE(screen.at(strip.right(), strip.top() - 1), stripColour) << "no frame above the strip";
  EXPECT_NE(screen.at(strip.right() + 1, strip.center().y()), stripColour)
      << "no frame right of the strip";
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
  for (std::size_t i = 1; i < marked.size(); ++i) {
    EXPECT_LT(marked[i] - marked[i - 1], 8) << "a gap in the strip at column " << marked[i - 1];
  }
  EXPECT_LT(marked.back(), strip.width() - 4) << "the strip's right end is drawn on";
}

TEST_P(WaylandTest, AQuickClickOnTheTitleBarLeavesTheWindowAndADragMovesIt) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);
  const ScreenPoint before = settledOrigin();
  const QRect strip = titleStrip();
  // Left of the middle, on the title text's row: a press there is on the
  // strip whatever the text.
  const ScreenPoint grip{strip.left() + 80, strip.center().y()};
  // Towards the screen's larger free side, so that the window stays on it.
  const int dx = before.x < outputWidth / 2 ? 120 : -120;
  const int dy = before.y < outputHeight / 2 ? 90 : -90;
  // Where the pointer waits between the two, and after: the corner across
  // from where the window goes, off the window whichever way it went.
  const ScreenPoint away{dx < 0 ? outputWidth - 1 : 0, dy < 0 ? outputHeight - 1 : 0};

  // Press and release handed over together, as a tap on a touchpad comes:
  // a pointer move with no button held does not take the window along. A
  // step made after the click shows once the program has read the click.
  // (The compositor may hand the two to the program in two reads, on a
  // loaded machine; the program then asks for a move in the pass that read
  // the press alone, which is right, and the compositor must not move the
  // window for it once the button is up.)
  placePointer(grip);
  input_->click();
  input_->tapKey("period");
  const int stepped = nextEntry(stopped);
  EXPECT_EQ(frameStep(stopped, stepped), 1);
  input_->movePointerTo({grip.x + dx, grip.y + dy});
  input_->movePointerTo(away);
  const ScreenPoint afterClick = settledOrigin();
  EXPECT_EQ(afterClick.x, before.x) << "the window followed the pointer after a click";
  EXPECT_EQ(afterClick.y, before.y) << "the window followed the pointer after a click";

  // A drag: press, wait until the compositor has the program's move
  // request, then go as a hand goes.
  placePointer(grip);
  input_->pressButton();
  ASSERT_TRUE(waitForMoveRequests(1)) << "the press on the title bar asked for no move";
  for (int step = 1; step <= 10; ++step) {
    std::this_thread::sleep_for(30ms);
    input_->movePointerTo({grip.x + dx * step / 10, grip.y + dy * step / 10});
  }
  input_->releaseButton();
  // The compositor draws the pointer into its output: away with it.
  input_->movePointerTo(away);

  // The picture lands, whole and exact, as far off as the pointer went.
  ScreenPoint after = before;
  screen_->waitForLook(deadlineIn(changeLimit), [&] {
    if (screen_->locateInterior()) {
      after = screen_->interiorOrigin();
    }
    return after.x - before.x == dx && after.y - before.y == dy;
  });
  EXPECT_EQ(after.x - before.x, dx);
  EXPECT_EQ(after.y - before.y, dy);
  EXPECT_EQ(screen_->shownEntry(), stepped) << "the picture after the move";

  // The pointer and the keys still reach the box where it is now.
  input_->tapKey("period");
  EXPECT_EQ(frameStep(stepped, nextEntry(stepped)), 1) << "the step after the move";
  placePointer(screen_->pointInBox(130, 150));
  input_->doubleClick();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
}

TEST_P(WaylandTest, TheCompositorGoneEndsTheProgramWithStatusOneAndOneLine) {
  compositor_->kill();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.exited && status.code == 1) << status.describe();
  const std::string errors = program_->errorOutput();
  EXPECT_EQ(errors, "quorvane: The Wayland connection broke. Did the Wayland compositor die?\n");
}

const auto compositors =
    ::testing::Values(Compositor::weston, Compositor::sway, Compositor::kwin, Compositor::mutter);

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandTest, compositors,
                         [](const ::testing::TestParamInfo<Compositor>& param) {
                           return nameOf(param.param);
                         });

// The table of scenarios on each compositor.
class WaylandScenarioTest : public WaylandProgramTest,
                            public ::testing::WithParamInterface<std::tuple<Compositor, Scenario>> {
 protected:
  void SetUp() override { startOn(std::get<0>(GetParam())); }
};

TEST_P(WaylandScenarioTest, Scenario) { run(std::get<1>(GetParam())); }

INSTANTIATE_TEST_SUITE_P(
    Compositors, WaylandScenarioTest,
    ::testing::Combine(compositors, ::testing::ValuesIn(scenarios())),
    [](const ::testing::TestParamInfo<std::tuple<Compositor, Scenario>>& param) {
      return nameOf(std::get<0>(param.param)) + "_" + scenarioName(std::get<1>(param.param));
    });

}  // namespace
}  // namespace quorvane::e2e
