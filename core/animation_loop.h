#pragma once

#include "core/animation_state.h"
#include "core/frame_table.h"
#include "core/pacing.h"
#include "core/window_operations.h"

namespace quorvane::core {

// The start-up sequence and the endless animation loop. The window owns the
// state record and the frame table; the loop works on them and reaches the
// window only through its four operations.
class AnimationLoop {
 public:
  AnimationLoop(AnimationState& state, FrameTable& frames, WindowOperations& window,
                Pacing& pacing);

  // The window's Activate handler: the start-up sequence, then passes
  // without end. Leaves only by an exception (a run-time error) or through
  // the window's end operation.
  [[noreturn]] void Activate();

  // Fills the frame table from the 36 holders, showing the first picture at
  // once and running the event pump after each later load, then stores the
  // start values.
  void startUp();

  // One pass: applies the waiting command, shows frames(l + 18 * hl) and
  // calls Delay.
  void runPass();

  // The pass up to its Delay: applies the waiting command and shows
  // frames(l + 18 * hl). runPass() is this, then Delay(). A window whose
  // thread has to return between passes (the web page, whose browser runs
  // everything from its frame callbacks) calls it, lets the count's time go
  // by and then runs the event pump itself.
  void advanceAndShow();

  // The pacing count up to `k`, then one run of the event pump.
  void Delay();

 private:
  void applyRules();
  void showCurrentFrame();

  AnimationState& state_;
  FrameTable& frames_;
  WindowOperations& window_;
  Pacing& pacing_;
};

}  // namespace quorvane::core
