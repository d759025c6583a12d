#include "web/page_window.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>

#include "core/pacing_count.h"
#include "core/run_time_error.h"
#include "window/frame_file.h"

namespace quorvane::web {

namespace {

// The pacing count of a pass on the page. By the time Delay asks for it, the
// frame callbacks have already let its time go by (PassSchedule), so it
// only says how many counts that time was.
class ElapsedCount final : public core::Pacing {
 public:
  std::int64_t run(const core::PaceLimit& limit) override {
    return core::PacingCount::countsFor(limit);
  }
};

// How the end operation leaves the handler, the pump and the pass: caught
// where the frame callback came in, and nowhere else.
struct RunEnded {};

constexpr std::uint32_t black = 0xFF000000;  // red, green, blue 0; alpha 255
constexpr std::uint32_t white = 0xFFFFFFFF;

std::string fileName(int holderNumber) {
  return std::string("image") + (holderNumber < 10 ? "0" : "") + std::to_string(holderNumber) +
         ".bmp";
}

namespace form = window::frame_file;

// The eight pixels of each stored byte, its top bit the leftmost: a set bit
// is palette entry 1, white.
using EightPixels = std::array<std::uint32_t, 8>;
constexpr std::array<EightPixels, 256> eightPixels = [] {
  std::array<EightPixels, 256> table{};
  for (unsigned stored = 0; stored < 256; ++stored) {
    for (int x = 0; x < 8; ++x) {
      table[stored][static_cast<std::size_t>(x)] = (stored & form::bitMask(x)) != 0 ? white : black;
    }
  }
  return table;
}();

// Decodes one frame picture file, read by the program's reader of the frame
// file form, into `pixels`.
void decode(std::span<const std::uint8_t> file, const std::string& name,
            std::vector<std::uint32_t>& pixels) {
  try {
    form::check(file, name);
  } catch (const form::FormatError& error) {
    throw core::RunTimeError(std::string("frame picture ") + error.what());
  }
  pixels.resize(static_cast<std::size_t>(form::width) * form::height);
  std::uint32_t* pixel = pixels.data();
  constexpr std::size_t wholeBytes = form::width / 8;
  constexpr std::size_t lastPixels = form::width % 8;  // of the half-used last byte
  for (int y = 0; y < form::height; ++y) {
    const std::uint8_t* stored = file.data() + form::storedRowOffset(y);
    for (std::size_t i = 0; i < wholeBytes; ++i, pixel += 8) {
      std::copy_n(eightPixels[stored[i]].begin(), 8, pixel);
    }
    std::copy_n(eightPixels[stored[wholeBytes]].begin(), lastPixels, pixel);
    pixel += lastPixels;
  }
}

}  // namespace

// One run of the program: what a start of the desktop program makes anew.
struct PageWindow::Run {
  explicit Run(PageWindow& window)
      : loop(state, frames, window, pacing), box(state, window, handlers) {}

  core::AnimationState state;
  core::FrameTable frames;
  window::HandlerDispatch handlers;
  ElapsedCount pacing;
  core::AnimationLoop loop;
  PageBox box;
  PassSchedule schedule;
  // Whether a pass has shown its frame, so that its Delay is still to come.
  bool passShown = false;
};

PageWindow::PageWindow(PageSurface& surface, PictureFiles pictureFiles) : surface_(surface) {
  std::vector<std::uint32_t> pixels;
  for (int holder = 1; holder <= holderCount; ++holder) {
    decode(pictureFiles(holder), fileName(holder), pixels);
    surface_.holdPicture(holder, pixels);
  }
}

PageWindow::~PageWindow() = default;

void PageWindow::start() {
  run_ = std::make_unique<Run>(*this);
  guarded([this] { run_->loop.startUp(); });
}

bool PageWindow::frame(double now) {
  if (!run_) {
    return false;
  }
  if (!run_->schedule.due(now)) {
    return true;
  }
  return guarded([this, now] {
    if (run_->passShown) {
      run_->loop.Delay();  // the count's time is up: its pump ends the pass
    }
    run_->loop.advanceAndShow();
    run_->passShown = true;
    run_->schedule.passRan(now, PassSchedule::countTime(run_->state.k));
  });
}

PageBox* PageWindow::box() { return run_ ? &run_->box : nullptr; }

const core::AnimationState* PageWindow::state() const { return run_ ? &run_->state : nullptr; }

template <typename Step>
bool PageWindow::guarded(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const RunEnded&) {
    surface_.ended();
  } catch (const std::exception& error) {
    shownHolder_ = 0;
    surface_.clearBox();
    surface_.failed(std::string("quorvane: run-time error: ") + error.what());
  }
  run_.reset();
  return false;
}

void PageWindow::checkHolder(int holderNumber) {
  if (holderNumber < 1 || holderNumber > holderCount) {
    throw core::RunTimeError("there is no image holder Image" + std::to_string(holderNumber));
  }
}

void PageWindow::showPicture(core::Picture picture) {
  checkHolder(picture.holderNumber());
  if (picture.holderNumber() == shownHolder_) {
    return;  // already on the canvas
  }
  shownHolder_ = picture.holderNumber();
  surface_.showPicture(shownHolder_);
}

void PageWindow::runEventPump() {
  run_->handlers.pump([this] { run_->box.deliverWaitingEvents(); });
}

core::Picture PageWindow::pictureOfHolder(int holderNumber) const {
  checkHolder(holderNumber);
  return core::Picture(holderNumber);
}

void PageWindow::clearSurfaceAndEnd() {
  // The page cannot close: the box loses its picture, and the run ends here.
  shownHolder_ = 0;
  surface_.clearBox();
  throw RunEnded{};
}

}  // namespace quorvane::web
