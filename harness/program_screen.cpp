/*
 * Finds one X window by its title, then follows what is drawn in it by reading pixels back and
 * matching them against the committed frame pictures. Events come in through handleWaitingEvents,
 * where a damage report sets screenChanged_ and damageToClear_; readChangedScreen answers with a
 * fresh read, noteReports merely clears the damage. The waits for entries and for the focus are
 * small conditions handed to watch, while waitForLook runs a caller's own look. findWindow or
 * watchWindow has to come first, since the watching works on window_. Xlib calls on a window that
 * may vanish are wrapped in x_.succeeds.
 */
#include "harness/program_screen.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorvane::e2e {

namespace {

using namespace std::chrono_literals;

// Waits up to `limit` for the X connection to have something to read.
void waitForEvents(Display* display, std::chrono::milliseconds limit) {
  // Xlib may have read events into its own queue already; the socket is then silent, and polling
  // it would sleep with work waiting. XPending also flushes our buffered requests, so the server
  // can answer them.
  if (XPending(display) > 0) {
    return;
  }
  pollfd entry{ConnectionNumber(display), POLLIN, 0};
  ::poll(&entry, 1, static_cast<int>(limit.count()));
}

// The lower bound matters: a negative timeout would make poll wait without end. With 7 ms left and
// `most` at 20 ms this gives 7 ms; past the deadline it gives 0.
std::chrono::milliseconds untilDeadline(Deadline deadline, std::chrono::milliseconds most) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return std::clamp(left, 0ms, most);
}

}  // namespace

ProgramScreen::ProgramScreen(XConnection& x) : x_(x) {
  int errorBase = 0;
  if (!XDamageQueryExtension(x_.get(), &damageEventBase_, &errorBase)) {
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  XSelectInput(x_.get(), x_.root(), SubstructureNotifyMask);
  // The server has taken in the event selection before the constructor returns, so a program
  // started afterwards cannot create a window unnoticed.
  XSync(x_.get(), False);
}

ProgramScreen::~ProgramScreen() {
  if (damage_ != None) {
    // The window may be gone by now and its damage object with it, so an error here is expected
    // and absorbed.
    x_.succeeds([&] { XDamageDestroy(x_.get(), damage_); });
  }
  XSelectInput(x_.get(), x_.root(), NoEventMask);
  XSync(x_.get(), False);
}

bool ProgramScreen::titleMatches(Window candidate, const std::string& title) {
  const std::string utf8Name =
      x_.textProperty(candidate, x_.atom("_NET_WM_NAME"), x_.atom("UTF8_STRING"));
  if (utf8Name == title) {
    return true;
  }
  // Reached also when _NET_WM_NAME is set but differs, so a match on either property is enough.
  return x_.textProperty(candidate, XA_WM_NAME, XA_STRING) == title;
}

// Depth first, a window before its children; `parent` itself is not tested. A window that vanishes
// during the search just ends its own branch.
std::optional<Window> ProgramScreen::searchTree(Window parent, const std::string& title) {
  const auto links = x_.treeLinks(parent);
  if (!links) {
    return std::nullopt;
  }
  for (const Window child : links->children) {
    if (titleMatches(child, title)) {
      return child;
    }
    if (auto found = searchTree(child, title)) {
      return found;
    }
  }
  return std::nullopt;
}

void ProgramScreen::startDamageReports() {
  // A damage object is made once; later calls leave it, and the start time of the record, as they
  // are.
  if (damage_ == None) {
    x_.succeeds([&] {
      // This replaces the mask handleEvent put on a candidate. Once window_ is set, handleEvent
      // drops these events; their use is to wake the waiting loops when the window is mapped,
      // gains WM_STATE or gets the focus.
      XSelectInput(x_.get(), window_, StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
      // XDamageReportNonEmpty reports once, when the damage goes from empty to not empty, and is
      // then silent until XDamageSubtract empties it. Without that clearing no further change
      // would be heard of.
      damage_ = XDamageCreate(x_.get(), window_, XDamageReportNonEmpty);
    });
    screenChanged_ = true;  // whatever is drawn already is read at the first look
    record_.since = Clock::now();
  }
}

bool ProgramScreen::isOnScreen(Management management) {
  XWindowAttributes attributes{};
  // IsViewable asks that the ancestors be mapped too, so a window inside a frame that is still
  // unmapped does not count.
  if (!x_.succeeds([&] { XGetWindowAttributes(x_.get(), window_, &attributes); }) ||
      attributes.map_state != IsViewable) {
    return false;
  }
  if (management == Management::none) {
    return true;
  }
  // A window manager puts WM_STATE on a client window when it takes it over, so its presence shows
  // that the window is managed.
  const Atom wmState = x_.atom("WM_STATE");
  return !x_.windowProperty(window_, wmState, wmState).empty();
}

// Returns true when this event identified the window. An empty `title` means that no window is
// being sought, and then nothing but damage is handled.
bool ProgramScreen::handleEvent(XEvent& event, const std::string& title) {
  if (event.type == damageEventBase_ + XDamageNotify) {
    const auto& notify = reinterpret_cast<XDamageNotifyEvent&>(event);
    if (notify.damage == damage_) {
      // Two flags, because they are settled apart: screenChanged_ lasts until the watch has read
      // the pixels, damageToClear_ until the server's damage has been emptied.
      screenChanged_ = true;
      damageToClear_ = true;
      ++record_.damageReports;
      record_.lastReport = Clock::now();
    }
    return false;
  }
  if (window_ != None || title.empty()) {
    return false;
  }
  Window candidate = None;
  if (event.type == CreateNotify && event.xcreatewindow.parent == x_.root()) {
    candidate = event.xcreatewindow.window;
    // Hear of its title being set, in case it is not set yet.
    x_.succeeds([&] { XSelectInput(x_.get(), candidate, PropertyChangeMask); });
  } else if (event.type == PropertyNotify) {
    candidate = event.xproperty.window;
  }
  // The title is read after property events were selected. One set before the selection is found
  // here, one set later brings a PropertyNotify, so neither order loses it.
  if (candidate != None && titleMatches(candidate, title)) {
    window_ = candidate;
    startDamageReports();
    return true;
  }
  return false;
}

void ProgramScreen::findWindow(ChildProcess& program, Deadline deadline, const std::string& title,
                               Management management) {
  // An hour back, so that the first pass searches the tree at once and finds a window that was
  // there before the events were selected.
  auto lastTreeSearch = Clock::now() - 1h;
  // Two stages in one loop: until window_ is known the title is sought, after that the loop just
  // waits for the window to be viewable and, if asked, managed.
  while (window_ == None || !isOnScreen(management)) {
    if (auto ended = program.poll()) {
      throw std::runtime_error("the program ended before its window appeared: " +
                               ended->describe());
    }
    if (Clock::now() > deadline) {
      throw std::runtime_error(window_ == None ? "no window titled \"" + title + "\" appeared"
                                               : "the window was not mapped and managed in time");
    }
    // The short limit lets the program's end and the window's state be checked again even when no
    // event comes.
    waitForEvents(x_.get(), untilDeadline(deadline, 10ms));
    handleWaitingEvents(title);
    // A slower search of the whole tree, in case the window came by a road
    // the events above do not show.
    if (window_ == None && Clock::now() - lastTreeSearch > 100ms) {
      lastTreeSearch = Clock::now();
      if (auto found = searchTree(x_.root(), title)) {
        window_ = *found;
        startDamageReports();
      }
    }
  }
}

void ProgramScreen::handleWaitingEvents(const std::string& title) {
  // XNextEvent blocks on an empty queue, so it is called only while XPending counts something.
  while (XPending(x_.get()) > 0) {
    XEvent event;
    XNextEvent(x_.get(), &event);
    handleEvent(event, title);
  }
}

std::optional<int> ProgramScreen::readChangedScreen() {
  if (!screenChanged_) {
    return std::nullopt;
  }
  // Take the report first, so that a change while reading is reported again;
  // hold the server meanwhile, so that the picture read is the one reported
  // and not half of the next. The server is let go as soon as the pixels are
  // here: while it is held, the watched program can neither draw nor hear
  // back from it, and a watch that held it through the matching as well
  // would slow down the very program it times.
  screenChanged_ = false;
  damageToClear_ = false;
  XGrabServer(x_.get());
  // With None for both regions the whole damage is emptied, which arms the next report.
  x_.succeeds([&] { XDamageSubtract(x_.get(), damage_, None, None); });
  const InteriorImage image = readInterior();
  XUngrabServer(x_.get());
  // The ungrab would otherwise sit in Xlib's buffer, and the server would stay held through the
  // matching below.
  XFlush(x_.get());
  return entryIn(classify(image));
}

std::string ProgramScreen::title() {
  const std::string utf8Name =
      x_.textProperty(window_, x_.atom("_NET_WM_NAME"), x_.atom("UTF8_STRING"));
  return utf8Name.empty() ? x_.textProperty(window_, XA_WM_NAME, XA_STRING) : utf8Name;
}

XWindowAttributes ProgramScreen::attributes() {
  XWindowAttributes attributes{};
  x_.succeeds([&] { XGetWindowAttributes(x_.get(), window_, &attributes); });
  return attributes;
}

// The status stays 0 if the property is missing or the request fails. Which fields hold a value is
// told by `flags` in the returned hints.
std::optional<XSizeHints> ProgramScreen::normalHints() {
  XSizeHints hints{};
  long supplied = 0;
  Status status = 0;
  x_.succeeds([&] { status = XGetWMNormalHints(x_.get(), window_, &hints, &supplied); });
  if (status == 0) {
    return std::nullopt;
  }
  return hints;
}

std::optional<MotifHints> ProgramScreen::motifHints() {
  const Atom motif = x_.atom("_MOTIF_WM_HINTS");
  const auto items = x_.windowProperty(window_, motif, motif);
  // The property starts with flags, functions and decorations, in that order; anything shorter
  // cannot fill the result.
  if (items.size() < 3) {
    return std::nullopt;
  }
  return MotifHints{items[0], items[1], items[2]};
}

// Climbs from the focused window through its parents until it meets window_ or the root. None and
// PointerRoot are special values, not windows, and have no parent to ask for.
bool ProgramScreen::hasKeyboardFocus() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x_.get(), &focus, &revert);
  // The focus may sit on the window itself or on a window inside it.
  while (focus != None && focus != PointerRoot && focus != x_.root()) {
    if (focus == window_) {
      return true;
    }
    const auto links = x_.treeLinks(focus);
    if (!links) {
      return false;
    }
    focus = links->parent;
  }
  return false;
}

bool ProgramScreen::waitForKeyboardFocus(Deadline deadline) {
  // Handling the window's events meanwhile, screen changes included.
  bool focused = false;
  // The entry is ignored: watch calls this after each wait of at most 20 ms, so the focus is asked
  // for again even when nothing is drawn. If the deadline passes, `focused` keeps the last answer,
  // false.
  watch(deadline, [&](std::optional<int>) { return focused = hasKeyboardFocus(); });
  return focused;
}

void ProgramScreen::watchWindow(Window window) {
  window_ = window;
  startDamageReports();
}

void ProgramScreen::noteReports() {
  handleWaitingEvents({});
  // screenChanged_ is left set on purpose, or the watch would miss a change that was taken in
  // here.
  if (damageToClear_) {
    damageToClear_ = false;
    x_.succeeds([&] { XDamageSubtract(x_.get(), damage_, None, None); });
  }
}

void ProgramScreen::noteFrame(std::optional<int> entry) {
  ++record_.reads;
  // A read without a frame leaves the last entry standing. lastEntry and lastFrame are set
  // together, which lets describeRecord read lastFrame once it has seen lastEntry.
  if (entry) {
    ++record_.readsShowingAFrame;
    record_.lastEntry = entry;
    record_.lastFrame = Clock::now();
  }
}

std::string ProgramScreen::describeRecord() const {
  // One reading of the clock for all the ages, so that they can be compared with one another.
  const auto now = Clock::now();
  const auto ago = [&](Clock::time_point then) {
    return std::to_string(
               std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count()) +
           " ms ago";
  };
  std::ostringstream text;
  // std::dec has to follow the window number, or the counts after it would come out in
  // hexadecimal.
  text << "watched window: 0x" << std::hex << window_ << std::dec << ", watched since "
       << ago(record_.since) << "\ndamage reports: " << record_.damageReports
       << (record_.lastReport ? ", the last " + ago(*record_.lastReport) : std::string())
       << "\nwhole-window captures: " << record_.captures << "\nframe look-ups: " << record_.reads
       << ", " << record_.readsShowingAFrame << " of them showing a frame\nlast entry seen: "
       << (record_.lastEntry ? std::to_string(*record_.lastEntry) + ", " + ago(*record_.lastFrame)
                             : std::string("none"))
       << "\nbox interior looked for at: " << interiorOrigin_.x << ", " << interiorOrigin_.y
       << '\n';
  return text.str();
}

bool ProgramScreen::locateInterior() {
  const Image image = captureWindow();
  std::vector<std::uint8_t> classes;
  classes.reserve(image.pixels.size());
  for (const std::uint32_t colour : image.pixels) {
    classes.push_back(InteriorCapture::classOf(colour));
  }
  const auto placement = FramePictures::committed().find(classes, image.width, image.height);
  // When nothing is found the old origin stays, so a failed search does not disturb later reads of
  // the interior.
  if (placement) {
    interiorOrigin_ = {placement->x, placement->y};
  }
  noteFrame(placement ? std::optional(placement->entry) : std::nullopt);
  return placement.has_value();
}

// The server does the translation, so a window manager's frame is accounted for. With the interior
// at 2, 2 and the window's inside at 100, 50 on the screen, column 10, row 5 gives 112, 57. If the
// window is gone the result is 0, 0.
ScreenPoint ProgramScreen::pointInBox(int column, int row) {
  int x = 0;
  int y = 0;
  Window child = None;
  x_.succeeds([&] {
    XTranslateCoordinates(x_.get(), window_, x_.root(), interiorOrigin_.x + column,
                          interiorOrigin_.y + row, &x, &y, &child);
  });
  return {x, y};
}

ProgramScreen::Image ProgramScreen::captureWindow() {
  // Clearing comes before the capture: a change in between is reported again and costs at most a
  // needless look, while the other order could swallow it.
  noteReports();
  ++record_.captures;
  return capture(window_);
}

ProgramScreen::Image ProgramScreen::captureScreen() { return capture(x_.root()); }

ProgramScreen::Image ProgramScreen::capture(Window window) {
  XWindowAttributes size{};
  x_.succeeds([&] { XGetWindowAttributes(x_.get(), window, &size); });
  XImage* image = nullptr;
  // The size stays zero if the window is gone, and X refuses an image without width or height.
  if (size.width > 0 && size.height > 0) {
    x_.succeeds([&] {
      image = XGetImage(x_.get(), window, 0, 0, static_cast<unsigned int>(size.width),
                        static_cast<unsigned int>(size.height), AllPlanes, ZPixmap);
    });
  }
  Image captured;
  // XGetImage also fails for a window that is unmapped or partly off the screen, so an empty image
  // does not prove that the window is gone.
  if (image == nullptr) {
    return captured;
  }
  captured.width = size.width;
  captured.height = size.height;
  // The cast comes before the multiplication, so the product is worked out in size_t and not in
  // int.
  captured.pixels.reserve(static_cast<std::size_t>(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Pushed row by row, which is the order Image::at counts on. The mask drops what lies above
      // the colour: 0xFF102030 becomes 0x102030.
      captured.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFU);
    }
  }
  XDestroyImage(image);
  return captured;
}

ProgramScreen::InteriorImage ProgramScreen::readInterior() {
  XImage* image = nullptr;
  x_.succeeds([&] {
    image = XGetImage(x_.get(), window_, interiorOrigin_.x, interiorOrigin_.y,
                      InteriorCapture::width, InteriorCapture::height, AllPlanes, ZPixmap);
  });
  return InteriorImage(image);
}

std::optional<InteriorCapture> ProgramScreen::classify(const InteriorImage& image) {
  if (!image) {
    return std::nullopt;
  }
  XImage* const pixels = image.get();
  // Copying four bytes gives the pixel's value only if pixels are 32 bits wide and image and
  // processor both put the low byte first; anything else takes the slower road below.
  if (pixels->format == ZPixmap && pixels->bits_per_pixel == 32 && pixels->byte_order == LSBFirst &&
      std::endian::native == std::endian::little) {
    // The usual 24-bit screen: read the pixels in place, which is many times
    // quicker than a call per pixel.
    return InteriorCapture::of([&](int x, int y) {
      std::uint32_t colour = 0;
      // Rows are bytes_per_line apart, which may be more than the width times 4. With 1280 bytes
      // per line, pixel 3, 2 starts at byte 2 * 1280 + 3 * 4 = 2572.
      std::memcpy(&colour, pixels->data + y * pixels->bytes_per_line + x * 4, sizeof colour);
      return colour;
    });
  }
  return InteriorCapture::of([&](int x, int y) { return XGetPixel(pixels, x, y); });
}

// Leaves the watch record and the damage flags alone, unlike the reads that go through entryIn or
// readChangedScreen.
std::optional<InteriorCapture> ProgramScreen::captureInterior() { return classify(readInterior()); }

std::optional<int> ProgramScreen::entryIn(const std::optional<InteriorCapture>& capture) {
  // A failed capture returns before noteFrame, so the record counts just the look-ups that had
  // pixels to look at.
  if (!capture) {
    return std::nullopt;
  }
  const auto entry = FramePictures::committed().entryOf(*capture);
  noteFrame(entry);
  return entry;
}

std::optional<int> ProgramScreen::shownEntry() { return entryIn(captureInterior()); }

void ProgramScreen::watch(Deadline deadline, const std::function<bool(std::optional<int>)>& done) {
  // The first look needs no damage report: a picture that already stands still would bring none.
  // It is taken even if the deadline has passed.
  if (done(shownEntry())) {
    return;
  }
  while (Clock::now() < deadline) {
    waitForEvents(x_.get(), untilDeadline(deadline, 20ms));
    handleWaitingEvents({});
    // `done` is called after each wait, changed screen or not. A nullopt therefore means no news,
    // not that the frame has gone, and conditions that measure time rely on these calls.
    if (done(readChangedScreen())) {
      return;
    }
  }
}

bool ProgramScreen::waitForLook(Deadline deadline, const std::function<bool()>& look) {
  for (;;) {
    // Damage reported before the look is taken in and cleared, so that a
    // change after it is reported again.
    noteReports();
    // Counted before the look, because a look that captures the window takes in reports itself. A
    // change that arrives during the look then raises the count and brings the next look at once.
    const long reportsBefore = record_.damageReports;
    if (look()) {
      return true;
    }
    // Tested after the look, so at least one look is taken, and one more when the deadline cuts
    // the last wait short.
    if (Clock::now() >= deadline) {
      return false;
    }
    // With 30 ms left the next look comes at the deadline, not after 100 ms.
    const Deadline nextLook = std::min(deadline, deadlineIn(100ms));
    while (record_.damageReports == reportsBefore && Clock::now() < nextLook) {
      waitForEvents(x_.get(), untilDeadline(nextLook, 20ms));
      handleWaitingEvents({});
    }
  }
}

bool ProgramScreen::waitForPicture(ChildProcess& program, Deadline deadline,
                                   const std::function<bool()>& look) {
  bool seen = false;
  // The program's end also stops the wait, so the result is taken from `seen`. The look goes
  // first, so a picture still readable after the program ended counts.
  waitForLook(deadline, [&] { return (seen = look()) || !program.running(); });
  return seen;
}

std::optional<int> ProgramScreen::nextEntry(std::optional<int> other, Deadline deadline) {
  std::optional<int> found;
  watch(deadline, [&](std::optional<int> entry) {
    // An empty `other` differs from any entry, so the first frame read is then taken.
    if (entry && entry != other) {
      found = entry;
    }
    return found.has_value();
  });
  return found;
}

std::vector<int> ProgramScreen::entrySequence(std::size_t count, Deadline deadline) {
  std::vector<int> sequence;
  watch(deadline, [&](std::optional<int> entry) {
    // Reads without a frame do not break a run: 4, 4, none, 4, 5 gives 4, 5. At the deadline the
    // list may be shorter than `count`, so callers have to check its size.
    if (entry && (sequence.empty() || sequence.back() != *entry)) {
      sequence.push_back(*entry);
    }
    return sequence.size() >= count;
  });
  return sequence;
}

std::optional<int> ProgramScreen::settledEntry(std::chrono::milliseconds quiet, Deadline deadline,
                                               const ProgressClock& progress) {
  // The deadline stays on the ordinary clock whatever `progress` measures. If that clock stands
  // still, the quiet is never reached and the deadline ends the wait.
  const ProgressClock clock = progress ? progress : [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
  };
  std::optional<int> current;
  auto since = clock();
  std::optional<int> settled;
  watch(deadline, [&](std::optional<int> entry) {
    // Only a different entry restarts the quiet; redrawing the same one does not. With `quiet` at
    // 300 ms, entry 7 seen at 1000 ms and 8 at 1200 ms, 8 is settled from 1500 ms on.
    if (entry && entry != current) {
      current = entry;
      since = clock();
    }
    if (current && clock() - since >= quiet) {
      settled = current;
    }
    return settled.has_value();
  });
  return settled;
}

std::vector<int> ProgramScreen::entriesDuring(std::chrono::milliseconds span) {
  // No list reaches this count, so the watch runs for the whole span.
  return entrySequence(std::numeric_limits<std::size_t>::max(), deadlineIn(span));
}

void ProgramScreen::sendClientMessage(Window to, const char* type, long first, long eventMask) {
  // Zeroed, so the three data values not set below go out as 0.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = x_.atom(type);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  // CurrentTime is X's constant for the server's own present time, not a reading of a clock here.
  event.xclient.data.l[1] = CurrentTime;
  x_.succeeds([&] { XSendEvent(x_.get(), to, False, eventMask, &event); });
}

// Goes straight to the window; with an empty event mask X delivers the event to the client that
// created it. It is a request, so the program still has to act on it and end by itself.
void ProgramScreen::requestClose() {
  sendClientMessage(window_, "WM_PROTOCOLS", static_cast<long>(x_.atom("WM_DELETE_WINDOW")),
                    NoEventMask);
}

// Sent to the root window, where the window manager listens through these two masks; the message
// itself still names window_ as the window to activate.
void ProgramScreen::requestActivation() {
  // Source 2: from a pager or task bar, that is, the user's own choice.
  sendClientMessage(x_.root(), "_NET_ACTIVE_WINDOW", 2,
                    SubstructureRedirectMask | SubstructureNotifyMask);
}

}  // namespace quorvane::e2e
