// The Windows program under Wine, on the test's own X server with icewm: the
// table of window, key and mouse scenarios, as on Linux; its title, size and
// close request; the caption that Windows draws, in Wine's own desktop
// window; a broken program folder.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include "harness/failure_evidence.h"
#include "harness/program_test.h"
#include "tests/e2e/scenario_test.h"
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

// Starts the program under Wine as ProgramTest starts it natively, and gives
// its window the keyboard focus: icewm gives a Wine window none by itself,
// as it gives Wine's own programs none. Once the program has ended, nothing
// of it is left when no process of the prefix is: Wine's services end with
// the last program, and wineserver -w waits for that.
class WineTest : public ScenarioTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under quorvane_run_under_x";
    displayName_ = display;
    session_ = WinePrefix::environment();
    session_.push_back("QUORVANE_WINE_PROGRAM=" + UnpackedZip::program());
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
    // As natively: from the first pass on, keys and clicks are no longer
    // overwritten by the start values.
    ASSERT_TRUE(screen_->nextEntry(0, deadlineIn(wineLimit)).has_value())
        << "the animation did not start";
  }

  // A failed case leaves the screen and what the watch saw in the working
  // folder, before the program is stopped.
  void TearDown() override {
    if (HasFailure() && screen_ && program_) {
      saveFailureEvidence(currentTestFileStem(),
                          {screen_.get(), program_->pid(), program_->errorOutput(), nullptr, {}});
    }
    ScenarioTest::TearDown();
  }

  void expectNothingLeft() override {
    EXPECT_TRUE(WinePrefix::runWineServer("-w").isSuccess()) << "a Wine process was left behind";
  }
};

// The window, key and mouse scenarios every way of starting the program runs.
class WineScenarioTest : public WineTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(WineScenarioTest, Scenario) { run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(, WineScenarioTest, ::testing::ValuesIn(scenarios()),
                         [](const auto& test) { return scenarioName(test); });

// The title, and the fixed size that Windows' frame keeps: Wine hands the
// program's minimum and maximum size on to the window manager.
TEST_F(WineTest, HasItsTitleAndAFixedInterior) {
  EXPECT_EQ(screen_->title(), programTitle);
  EXPECT_EQ(screen_->attributes().width, 264);
  EXPECT_EQ(screen_->attributes().height, 312);
  const auto sizeHints = screen_->normalHints();
  ASSERT_TRUE(sizeHints.has_value()) << "no WM_NORMAL_HINTS";
  EXPECT_TRUE((sizeHints->flags & PMinSize) && (sizeHints->flags & PMaxSize));
  EXPECT_EQ(sizeHints->min_width, sizeHints->max_width);
  EXPECT_EQ(sizeHints->min_height, sizeHints->max_height);
}

// The window manager's close request (Alt+F4 on Windows) ends the program
// with status 0, as ESC does.
TEST_F(WineTest, ACloseRequestEndsWithStatusZero) {
  ASSERT_EQ(screen_->entrySequence(2, deadlineIn(changeLimit)).size(), 2U)
      << "the animation did not run";
  screen_->requestClose();
  const ExitStatus status = waitForEnd();
  EXPECT_TRUE(status.isSuccess()) << status.describe();
  expectNothingLeft();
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
  WinePrefix::endServer();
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

// The title of Wine's desktop window named "quorvane": "Wine desktop" up to
// Wine 8 (Debian 12's), "Wine Desktop" from Wine 9 on (Debian 13 has 10).
std::string wineDesktopTitle() {
  std::string version;
  if (FILE* out = popen("WINEPREFIX=/nonexistent sh " QUORVANE_WINE_RUN " --version", "r")) {
    std::array<char, 128> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), out) != nullptr) {
      version += chunk.data();
    }
    pclose(out);
  }
  // "wine-10.0 (Debian 10.0~repack-6)"
  const int major = version.starts_with("wine-") ? std::atoi(version.c_str() + 5) : 0;
  return major >= 9 ? "quorvane - Wine Desktop" : "quorvane - Wine desktop";
}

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
  screen.findWindow(desktop, deadlineIn(wineLimit), wineDesktopTitle());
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

  // The title's letters in the caption's left part; the right end, where a
  // close button (16 to 18 pixels wide, 2 in from the end) would stand before
  // any other, plain. Wine 10's title runs to within 27 pixels of the end.
  constexpr int buttonRoom = 20;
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
  WinePrefix::endServer();
}

}  // namespace
}  // namespace quorvane::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new quorvane::e2e::WinePrefix);
  ::testing::AddGlobalTestEnvironment(new quorvane::e2e::UnpackedZip);
  return RUN_ALL_TESTS();
}
