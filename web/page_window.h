#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/animation_loop.h"
#include "core/animation_state.h"
#include "core/frame_table.h"
#include "core/pacing.h"
#include "core/window_operations.h"
#include "web/page_box.h"
#include "web/page_surface.h"
#include "web/pass_schedule.h"
#include "window/handler_dispatch.h"

namespace quorvane::web {

// The frame picture file that holder Image<holderNumber> carries.
using PictureFiles = std::span<const std::uint8_t> (*)(int holderNumber);

// The program's window on a web page: the display box on a canvas, its 36
// holders, and the animation run from the browser's frame callbacks.
//
// Building it decodes the 36 pictures into the page once. start() then runs
// the start-up sequence (the first frame at once); every frame callback
// after it runs one pass when the pass before it has had its time: that
// pass's Delay (its event pump, where the handlers run) and the next pass's
// rules and show, the same code the desktop's loop runs. ESC or a
// double-click clears the box and ends the run; start() begins a new one,
// from the start values.
class PageWindow final : public core::WindowOperations {
 public:
  // Throws core::RunTimeError when a picture file is not a frame picture.
  PageWindow(PageSurface& surface, PictureFiles pictureFiles);
  ~PageWindow() override;

  // Starts a run: the start-up sequence of a new program run.
  void start();

  // The browser's frame callback at `now` (milliseconds). Returns whether the
  // run goes on: false once it has ended (by ESC, a double-click or a
  // run-time error), until the next start().
  bool frame(double now);

  bool running() const { return run_ != nullptr; }
  // The display box's events go here; between runs there is none.
  PageBox* box();
  // The state record of the run, for tests; none between runs.
  const core::AnimationState* state() const;

  // Window operations.
  void showPicture(core::Picture picture) override;
  void runEventPump() override;
  core::Picture pictureOfHolder(int holderNumber) const override;

 protected:
  void clearSurfaceAndEnd() override;

 private:
  struct Run;

  // Runs `step` of the run; an end or a run-time error ends the run there.
  template <typename Step>
  bool guarded(Step&& step);
  static void checkHolder(int holderNumber);

  PageSurface& surface_;
  std::unique_ptr<Run> run_;
  int shownHolder_ = 0;  // the holder whose picture the box shows; 0 for none
};

}  // namespace quorvane::web
