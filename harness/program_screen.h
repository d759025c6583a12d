#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/frame_pictures.h"
#include "harness/x_connection.h"

namespace quorvane::e2e {

inline const std::string programTitle = "Quorvane SpaceBar+-/*mouse,. ESC";

// The Motif window-manager hints as a client sets them.
struct MotifHints {
  static constexpr unsigned long functionsFlag = 1;     // MWM_HINTS_FUNCTIONS
  static constexpr unsigned long decorationsFlag = 2;   // MWM_HINTS_DECORATIONS
  static constexpr unsigned long functionMove = 4;      // MWM_FUNC_MOVE
  static constexpr unsigned long decorationBorder = 2;  // MWM_DECOR_BORDER
  static constexpr unsigned long decorationTitle = 8;   // MWM_DECOR_TITLE
  unsigned long flags = 0;
  unsigned long functions = 0;
  unsigned long decorations = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The program's window as the X server sees it: found by its title among
// the top-level client windows, and watched through damage reports, so that
// each picture the program puts on screen is read back soon after it lands
// and identified as a frame-table entry. (A picture that the next one
// replaces within a millisecond can go unseen; DrawingRecorder sees those.)
class ProgramScreen {
 public:
  // Starts watching for new windows; make it before the program starts, so
  // that its window is noticed as soon as it is made.
  explicit ProgramScreen(XConnection& x);
  ProgramScreen(const ProgramScreen&) = delete;
  ProgramScreen& operator=(const ProgramScreen&) = delete;
  ~ProgramScreen();

  // Whether a window manager runs on the display and must take the window
  // over before it counts as found.
  enum class Management { byWindowManager, none };

  // Waits until a window with this title is mapped (and managed by the
  // window manager, where one runs). Throws if the program ends first or the
  // deadline passes.
  void findWindow(ChildProcess& program, Deadline deadline, const std::string& title = programTitle,
                  Management management = Management::byWindowManager);

  // Watches a window that is there already and in which the program's
  // window appears: a Wayland compositor's output window, say, in which the
  // display box's interior has to be looked for (locateInterior).
  void watchWindow(Window window);
  // Looks for a frame picture anywhere in the watched window and takes where
  // it lies as the box interior's place from then on; false if none is seen.
  bool locateInterior();
  // Where the box's interior lies in the watched window.
  ScreenPoint interiorOrigin() const { return interiorOrigin_; }

  Window window() const { return window_; }
  XConnection& connection() const { return x_; }
  std::string title();
  XWindowAttributes attributes();
  std::optional<XSizeHints> normalHints();
  std::optional<MotifHints> motifHints();
  bool hasKeyboardFocus();
  // Waits until the window holds the keyboard focus.
  bool waitForKeyboardFocus(Deadline deadline);

  // Where column `column`, row `row` of the display box's interior lies on
  // the screen (the interior starts 2 pixels into the window's interior).
  ScreenPoint pointInBox(int column, int row);

  // The watched window's pixels as 0xRRGGBB values, row by row; empty if the
  // window is gone.
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };
  Image captureWindow();
  // The whole X screen, whatever the watched window: for a failure's record.
  Image captureScreen();

  // The visible interior of the display box now; nullopt if the window is gone.
  std::optional<InteriorCapture> captureInterior();
  // The frame-table entry on screen now, if the interior shows one exactly.
  std::optional<int> shownEntry();

  // Waits until `look` sees what it looks for in the watched window: calls
  // it at once and again after each change of the window (and at least
  // every 100 ms) until it returns true; false if the deadline passes first.
  bool waitForLook(Deadline deadline, const std::function<bool()>& look);
  // Waits for the program's first picture, as waitForLook does, and gives
  // up as well if the program ends. `look` reads the window in whatever way
  // the test needs: the box interior where it lies, a search of a
  // compositor's output for it (locateInterior), a read at some scale.
  bool waitForPicture(ChildProcess& program, Deadline deadline, const std::function<bool()>& look);

  // Frame watching. Each waits for the screen to change and reads it back;
  // captures that show no frame exactly are skipped.
  // The first entry on screen other than `other` (any entry if nullopt).
  std::optional<int> nextEntry(std::optional<int> other, Deadline deadline);
  // Entries as they appear, each different from the one before, starting
  // with the one on screen now; stops at `count` entries or the deadline.
  std::vector<int> entrySequence(std::size_t count, Deadline deadline);
  // Waits until the shown entry has not changed for `quiet`; returns it.
  // `progress`, if given, is the clock that measures the quiet: the
  // program's own processor time, say, so that a program starved of the
  // processor by other work does not look as if it had stopped.
  using ProgressClock = std::function<std::chrono::nanoseconds()>;
  std::optional<int> settledEntry(std::chrono::milliseconds quiet, Deadline deadline,
                                  const ProgressClock& progress = {});
  // Every entry that appears within `span`, in order, each different from the one before.
  std::vector<int> entriesDuring(std::chrono::milliseconds span);

  // What the watch has seen of the watched window since it began: whether
  // the screen went on changing, and the last frame picture read from it.
  // A test that gives up waiting for a picture tells this story.
  struct WatchRecord {
    Clock::time_point since = Clock::now();
    long damageReports = 0;  // at least one per change of the window's pixels
    long captures = 0;       // whole-window captures, a test's own looks included
    long reads = 0;          // frame look-ups, in the box interior or the whole window
    long readsShowingAFrame = 0;
    std::optional<int> lastEntry;
    std::optional<Clock::time_point> lastReport;
    std::optional<Clock::time_point> lastFrame;
  };
  const WatchRecord& record() const { return record_; }
  // The record in a few lines of text, times counted back from now.
  std::string describeRecord() const;

  // Sends the close request a window manager sends (WM_DELETE_WINDOW).
  void requestClose();
  // Asks the window manager to make the window the active one, as a task
  // bar does when the user picks it (_NET_ACTIVE_WINDOW).
  void requestActivation();

 private:
  // Handles X events until `done` says so (called after each screen change
  // and at the start) or the deadline passes.
  void watch(Deadline deadline, const std::function<bool(std::optional<int>)>& done);
  bool titleMatches(Window candidate, const std::string& title);
  std::optional<Window> searchTree(Window parent, const std::string& title);
  bool isOnScreen(Management management);
  // Sends `to` a 32-bit client message of `type` about the window, with
  // `first` and the current time as its first two values.
  void sendClientMessage(Window to, const char* type, long first, long eventMask);
  void startDamageReports();
  bool handleEvent(XEvent& event, const std::string& title);
  void handleWaitingEvents(const std::string& title);
  // After a damage report: the entry now on screen, if it shows one;
  // nullopt also if nothing was reported.
  std::optional<int> readChangedScreen();
  // Takes in the damage reports waiting, for a look at the screen that is
  // not one of the watch's own: they are counted and the damage cleared, so
  // that the next change is reported too, and the watch still reads the
  // screen at its next look.
  void noteReports();
  Image capture(Window window);
  void noteFrame(std::optional<int> entry);

  struct ImageRelease {
    void operator()(XImage* image) const { XDestroyImage(image); }
  };
  using InteriorImage = std::unique_ptr<XImage, ImageRelease>;
  // The box interior's pixels as the X server holds them now; null if the
  // window is gone.
  InteriorImage readInterior();
  static std::optional<InteriorCapture> classify(const InteriorImage& image);
  // The entry the capture shows, if any; counted in the watch record.
  std::optional<int> entryIn(const std::optional<InteriorCapture>& capture);

  XConnection& x_;
  Window window_ = None;
  // The box interior's top-left pixel in the window.
  ScreenPoint interiorOrigin_{InteriorCapture::boxEdge, InteriorCapture::boxEdge};
  Damage damage_ = None;
  int damageEventBase_ = 0;
  bool screenChanged_ = false;
  bool damageToClear_ = false;
  WatchRecord record_;
};

}  // namespace quorvane::e2e
