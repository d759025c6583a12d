// The Windows program under Wine, on the test's own X server with icewm: the
// window, the keys, the mouse and the ends, as on Linux; the caption that
// Windows draws, in Wine's own desktop window; a broken program folder.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>

#include "harness/program_test.h"
#include "wine_prefix.h"

namespace quorvane::e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto wineLimit = WinePrefix::limit;

// The zip unpacked beside the Wine prefix into a folder of no particular
// name: the program runs from wherever the folder is put.
class UnpackedZip : public ::testing::Environment {
 public:
  static const std::string& program() { return program_; }

  void SetUp() override {
    const std::string unpacked = (WinePrefix::scratch() / "unpacked here").string();
    ChildProcess unzip({"unzip", "-q", QUORVANE_WINDOWS_ZIP, "-d", unpacked}, SpawnOptions{});
    const auto unzipped = unzip.waitUntil(deadlineIn(wineLimit));
    ASSERT_TRUE(unzipped && unzipped->isSuccess()) << "unzip " << QUORVANE_WINDOWS_ZIP;
    program_ = unpacked + "/" QUORVANE_WINDOWS_FOLDER "/quorvane.exe";
  }

 private:
  static inline std::string program_;
};

// Starts the program as ProgramTest does, but under Wine, and gives its
// window the keyboard focus: icewm gives a Wine window none by itself, as
// it gives Wine's own programs none.
class WineTest : public ProgramTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under quorvane_run_under_x";
    startOn(display, UnpackedZip::program());
  }

  void startOn(const std::string& display, const std::string& program) {
    displayName_ = display;
    session_ = WinePrefix::environment();
    session_.push_back("QUORVANE_WINE_PROGRAM=" + program);
    x_ = std::make_unique<XConnection>(displayName_);
    input_ = std::make_unique<XTestInput>(*x_);
    input_->movePointerTo({1023, 767});
    screen_ = std::make_unique<ProgramScreen>(*x_);
    program_ = std::make_unique<RunningProgram>(QUORVANE_WINE_RUN, session_,
                                                RunningProgram::Priority::belowWatcher);
    screen_->findWindow(program_->process(), deadlineIn(wineLimit));
    XSetInputFocus(x_->get(), screen_->window(), RevertToParent, CurrentTime);
    XSync(x_->get(), False);
    ASSERT_TRUE(screen_->waitForKeyboardFocus(deadlineIn(startLimit)))
        << "the window did not take the keyboard focus";
    ASSERT_TRUE(screen_->nextEntry(0, deadlineIn(wineLimit)).has_value())
        << "the animation did not start";
  }

  // The program's end with status 0, and then no process of the prefix left.
  void expectCleanEnd() {
    const ExitStatus status = waitForEnd();
    EXPECT_TRUE(status.isSuccess()) << status.describe();
    EXPECT_TRUE(WinePrefix::runWineServer("-w").isSuccess()) << "a Wine process was left behind";
  }
};

TEST_F(WineTest, HasItsTitleAFixedInteriorAndRunsForwardThroughTheLargeLiftSetting) {
  EXPECT_EQ(screen_->title(), programTitle);
  EXPECT_EQ(screen_->attributes().width, 264);
  EXPECT_EQ(screen_->attributes().height, 312);
  const auto sizeHints = screen_->normalHints();
  ASSERT_TRUE(sizeHints.has_value()) << "no WM_NORMAL_HINTS";
  EXPECT_TRUE((sizeHints->flags & PMinSize) && (sizeHints->flags & PMaxSize));
  EXPECT_EQ(sizeHints->min_width, sizeHints->max_width);
  EXPECT_EQ(sizeHints->min_height, sizeHints->max_height);

  // Every capture is exactly one of the 36 frames, and each change steps forward.
  const std::vector<int> entries = screen_->entrySequence(5, deadlineIn(changeLimit));
  ASSERT_EQ(entries.size(), 5U) << "the visible interior did not show frame after frame exactly";
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_EQ(frameSetOf(entries[i]), 0) << "entry " << entries[i];
    const int step = frameStep(entries[i - 1], entries[i]);
    EXPECT_GE(step, 1) << "from entry " << entries[i - 1] << " to " << entries[i];
    EXPECT_LE(step, 3) << "from entry " << entries[i - 1] << " to " << entries[i];
  }
}

TEST_F(WineTest, KeysStopStepBackSwitchTheLiftSettingAndRunForward) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);

  input_->tapKey("slash");
  const int back = nextEntry(stopped);
  EXPECT_EQ(frameStep(stopped, back), -1);
  EXPECT_EQ(settledEntry(), back);

  input_->tapKey("space");
  const int otherSet = (back + FramePictures::framesPerSet) % (2 * FramePictures::framesPerSet);
  EXPECT_EQ(nextEntry(back), otherSet);

  input_->tapKey("plus");
  const std::vector<int> run = screen_->entrySequence(4, deadlineIn(changeLimit));
  ASSERT_EQ(run.size(), 4U) << "the run did not go on";
  for (std::size_t i = 1; i < run.size(); ++i) {
    EXPECT_GT(frameStep(run[i - 1], run[i]), 0) << "from " << run[i - 1] << " to " << run[i];
    EXPECT_EQ(frameSetOf(run[i]), frameSetOf(otherSet));
  }
}

TEST_F(WineTest, ClickStartsDriveModeWherePointerMovesStepAndADoubleClickEnds) {
  input_->tapKey("asterisk");
  const int stopped = settledEntry();
  ASSERT_GE(stopped, 0);
  input_->movePointerTo(screen_->pointInBox(130, 100));
  ASSERT_EQ(settledEntry(), stopped);
  input_->click();
  std::this_thread::sleep_for(1500ms);

  input_->movePointerTo(screen_->pointInBox(130, 150));
  const int down = nextEntry(stopped);
  EXPECT_EQ(frameStep(stopped, down), 1);
  EXPECT_EQ(settledEntry(), down) << "one move steps one frame and stops";
  input_->movePointerTo(screen_->pointInBox(130, 110));
  EXPECT_EQ(frameStep(down, nextEntry(down)), -1) << "up";

  std::this_thread::sleep_for(1500ms);
  input_->doubleClick();
  expectCleanEnd();
}

// ESC, and the window manager's close request (Alt+F4 on Windows), each end
// the program with status 0.
TEST_F(WineTest, EscapeEndsWithStatusZero) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  input_->tapKey("Escape");
  expectCleanEnd();
}

TEST_F(WineTest, ACloseRequestEndsWithStatusZero) {
  screen_->entrySequence(2, deadlineIn(changeLimit));
  screen_->requestClose();
  expectCleanEnd();
}

// A windowed program has no console. Where no window system can start, Qt
// shows a message box of its own (captioned with the program file's name),
// and once it is closed the program shows its own ending line, the one it
// writes to the error output, in a box captioned "Quorvane"; it ends with
// status 1 once that box is closed too, rather than vanishing without a word.
struct BrokenStart {
  const char* name;
  bool withoutPlatformsFolder;  // the program's folder, its platforms folder lost
  // QT_QPA_PLATFORM in the user's Windows environment (HKCU\Environment, as
  // the system's settings set it: Wine hands no QT_ variable of Linux's on).
  const char* platforms;
  const char* line;  // the program's ending line, as its error output has it
};

void PrintTo(const BrokenStart& start, std::ostream* out) { *out << start.name; }

class BrokenStartTest : public ::testing::TestWithParam<BrokenStart> {};

// Waits for the box titled `caption`, checks that the program waits for it,
// and closes it with its OK button.
void closeBox(XConnection& x, XTestInput& input, ChildProcess& program,
              const std::string& caption) {
  ProgramScreen box(x);
  box.findWindow(program, deadlineIn(wineLimit), caption);
  EXPECT_FALSE(program.poll().has_value()) << "ended without waiting for the box to be closed";
  XSetInputFocus(x.get(), box.window(), RevertToParent, CurrentTime);
  XSync(x.get(), False);
  ASSERT_TRUE(box.waitForKeyboardFocus(deadlineIn(startLimit))) << caption;
  input.tapKey(XK_Return);
}

TEST_P(BrokenStartTest, QtsBoxThenTheProgramsOwnLineInABoxThenStatusOne) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr);
  fs::path program = UnpackedZip::program();
  const fs::path broken = WinePrefix::scratch() / "without platforms";
  if (GetParam().withoutPlatformsFolder) {
    const fs::path whole = program.parent_path();
    fs::create_directory(broken);
    for (const auto& entry : fs::directory_iterator(whole)) {
      if (entry.path().filename() != "platforms") {
        fs::create_symlink(entry.path(), broken / entry.path().filename());
      }
    }
    program = broken / "quorvane.exe";
  }
  const std::string userEnvironment = R"(HKCU\Environment)";
  if (GetParam().platforms != nullptr) {
    ASSERT_TRUE(WinePrefix::runWine({"reg", "add", userEnvironment, "/v", "QT_QPA_PLATFORM", "/d",
                                     GetParam().platforms, "/f"})
                    .isSuccess());
  }
  XConnection x(display);
  XTestInput input(x);
  CaptureFile errors;
  SpawnOptions options;
  options.environment = WinePrefix::environment();
  options.environment.push_back("QUORVANE_WINE_PROGRAM=" + program.string());
  options.stderrFd = errors.fd();
  options.ownProcessGroup = true;
  ChildProcess running({QUORVANE_WINE_RUN}, options);

  ASSERT_NO_FATAL_FAILURE(closeBox(x, input, running, "quorvane"));
  ASSERT_NO_FATAL_FAILURE(closeBox(x, input, running, "Quorvane"));
  const auto status = running.waitUntil(deadlineIn(wineLimit));
  ASSERT_TRUE(status.has_value()) << "still running after the boxes were closed";
  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  // The line the box showed, on the error output as well, with Windows' line end.
  EXPECT_EQ(errors.text(), std::string(GetParam().line) + "\r\n");
  WinePrefix::runWineServer("-k");
  fs::remove_all(broken);
  if (GetParam().platforms != nullptr) {
    WinePrefix::runWine({"reg", "delete", userEnvironment, "/v", "QT_QPA_PLATFORM", "/f"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    , BrokenStartTest,
    ::testing::Values(
        BrokenStart{"PlatformsFolderMissing", true, nullptr,
                    "quorvane: cannot open a display: Qt has no platform plugin \"windows\""},
        // A platform the folder does not hold, named by the user.
        BrokenStart{"APlatformTheFolderLacks", false, "offscreen",
                    "quorvane: cannot open a display: Qt has no platform plugin \"offscreen\""}),
    [](const auto& start) { return std::string(start.param.name); });

// In Wine's virtual-desktop mode Wine draws the Windows frame itself, as
// Windows would: the caption holds the title and nothing at its right end,
// where the minimise, maximise and close buttons would be.
TEST(VirtualDesktopTest, TheCaptionShowsTheTitleAndNoButton) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr);
  XConnection x(display);
  ProgramScreen screen(x);
  SpawnOptions options;
  options.environment = WinePrefix::environment();
  options.ownProcessGroup = true;
  ChildProcess desktop(
      {QUORVANE_WINE_RUN, "explorer", "/desktop=quorvane,400x420", UnpackedZip::program()},
      options);
  screen.findWindow(desktop, deadlineIn(wineLimit), "quorvane - Wine desktop");
  const Deadline deadline = deadlineIn(wineLimit);
  bool located = false;
  while (!(located = screen.locateInterior()) && Clock::now() < deadline) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(located) << "no frame appeared in Wine's desktop";
  const ProgramScreen::Image image = screen.captureWindow();

  // The window's interior starts at the box's sunken edge; the caption is
  // the band of one colour above it, as wide as the interior.
  const int left = screen.interiorOrigin().x - InteriorCapture::boxEdge;
  const int top = screen.interiorOrigin().y - InteriorCapture::boxEdge;
  constexpr int width = 264;
  ASSERT_GE(top, 24);
  int bottom = top - 1;
  const auto isCaption = [&](int row, std::uint32_t colour) {
    return image.at(left + 1, row) == colour && image.at(left + width - 2, row) == colour;
  };
  // At most a few rows of frame lie between the caption and the interior.
  std::uint32_t caption = 0;
  for (; bottom > top - 6; --bottom) {
    caption = image.at(left + 1, bottom);
    if (isCaption(bottom, caption) && isCaption(bottom - 1, caption) &&
        InteriorCapture::classOf(caption) == 2) {
      break;
    }
  }
  int captionTop = bottom;
  while (captionTop > 0 && isCaption(captionTop - 1, caption)) {
    --captionTop;
  }
  const int height = bottom - captionTop + 1;
  ASSERT_GE(height, 12) << "no caption above the interior";
  EXPECT_LE(height, 30);

  // The title's letters in the caption's left part; the right end (room for
  // two buttons) plain.
  constexpr int buttonRoom = 36;
  int letters = 0;
  int strayAtRight = 0;
  for (int row = captionTop; row <= bottom; ++row) {
    for (int column = left; column < left + width; ++column) {
      if (image.at(column, row) != caption) {
        ++(column < left + width - buttonRoom ? letters : strayAtRight);
      }
    }
  }
  EXPECT_GT(letters, 200) << "no title in the caption";
  EXPECT_EQ(strayAtRight, 0) << "something at the caption's right end: a button";

  desktop.stop();
  WinePrefix::runWineServer("-k");
}

}  // namespace
}  // namespace quorvane::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new quorvane::e2e::WinePrefix);
  ::testing::AddGlobalTestEnvironment(new quorvane::e2e::UnpackedZip);
  return RUN_ALL_TESTS();
}
