#pragma once

#include <QWidget>
#include <array>
#include <chrono>
#include <optional>

#include "core/animation_loop.h"
#include "core/animation_state.h"
#include "core/frame_table.h"
#include "core/pacing_count.h"
#include "core/window_operations.h"
#include "display/image_holder.h"
#include "display/picture1.h"
#include "display/refresh_pacing.h"
#include "display/title_bar.h"
#include "window/handler_dispatch.h"

namespace quorvane::display {

inline constexpr char form1Title[] = "Quorvane SpaceBar+-/*mouse,. ESC";

// The program's one window: a fixed 264 x 312 interior under a title bar with
// no buttons, covered by the display box Picture1 with its 36 hidden image
// holders. It owns the animation state, the frame table `frames`, the pacing
// count and the animation loop, and it provides the loop's window operations.
//
// Building the window decodes the pictures and shows nothing; the animation
// starts only when Activate is called, so the window can be driven by hand
// (showPicture, runEventPump) as well.
class Form1 final : public QWidget, public core::WindowOperations {
  Q_OBJECT

 public:
  // Throws core::RunTimeError when a frame picture cannot be decoded.
  Form1();

  // Processes window events until the window first becomes the active window,
  // or until `fallback` has passed where no window manager activates it. The
  // handlers take the operator's input that comes meanwhile, as the first
  // start-up pump would.
  void waitForFirstActivation(std::chrono::milliseconds fallback);

  // The Activate handler: the start-up sequence, then the animation loop.
  // Never returns; leaves only by a run-time error. The program calls it once,
  // from outside Qt's event dispatch; activating the window again later
  // starts nothing.
  [[noreturn]] void Activate();

  // Shows the window, then the display box once the window's map request is
  // out: the first element shown starts Qt's accessibility service, and that
  // start then overlaps the window manager's work instead of delaying it.
  void setVisible(bool visible) override;

  // Window operations.
  void showPicture(core::Picture picture) override;
  void runEventPump() override;
  core::Picture pictureOfHolder(int holderNumber) const override;

  // Replaces the screen's refresh period as the least time between two new
  // pictures; zero lets every show through at once (for measurements).
  void setRefreshPeriod(std::chrono::nanoseconds period) { refreshPeriodOverride_ = period; }

  core::AnimationState& state() { return state_; }
  const core::FrameTable& frames() const { return frames_; }
  core::AnimationLoop& animationLoop() { return loop_; }
  Picture1& picture1() { return picture1_; }
  const ImageHolder& Image(int holderNumber) const;

 protected:
  void clearSurfaceAndEnd() override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A close request from the window system (its close command, Alt+F4) ends
  // the program as ESC does.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::chrono::nanoseconds refreshPeriod() const;

  // The box refers to the state record and the handler dispatch, so both
  // are declared before it and outlive it. The holders are its children.
  core::AnimationState state_;
  core::FrameTable frames_;
  window::HandlerDispatch handlers_;
  core::PacingCount pacing_;
  core::AnimationLoop loop_;
  RefreshPacing refreshPacing_;
  std::optional<std::chrono::nanoseconds> refreshPeriodOverride_;
  bool activated_ = false;
  bool iconGiven_ = false;
  Picture1 picture1_;
  TitleBar* titleBar_ = nullptr;  // where the window draws its own title bar
  std::array<ImageHolder*, holderCount> holders_{};
};

}  // namespace quorvane::display
