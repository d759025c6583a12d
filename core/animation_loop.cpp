#include "core/animation_loop.h"

namespace quorvane::core {

namespace {

constexpr int framesPerSet = FrameTable::framesPerSet;

// Frame arithmetic modulo 18. Steps back are written as adding 17, so every
// dividend is 0 or more and the result stays in 0..17.
std::int16_t wrapFrame(int dividend) { return static_cast<std::int16_t>(dividend % framesPerSet); }

// Run backward: one frame back now, and the backward-run flag set, so that
// the step back below moves a second frame in this pass.
void takeRunBackward(AnimationState& s) {
  if (s.n == command::runBackward) {
    s.l = wrapFrame(s.l + 17);
    s.mm = 0;
    s.m = 1;
    s.n = 1;
  }
}

// Run forward: one frame on now, and the forward-run flag set; the forward
// step below moves a second frame in this pass.
void takeRunForward(AnimationState& s) {
  if (s.n == command::runForward) {
    s.l = wrapFrame(s.l + 1);
    s.m = 0;
    s.mm = 1;
    s.n = 1;
  }
}

// Stop or step back: a run stops on the frame the pass before showed (the
// flag undoes the step back); when stopped, or in the start-up run, it steps
// one frame back.
void takeStopOrStepBack(AnimationState& s) {
  if (s.n == command::stopOrStepBack) {
    s.l = wrapFrame(s.l + 17 + s.m + s.mm);
    s.mm = 0;
    s.m = 0;
    s.n = 0;
  }
}

// Stop or step forward: the same, one frame forward.
void takeStopOrStepForward(AnimationState& s) {
  if (s.n == command::stopOrStepForward) {
    s.l = wrapFrame(s.l + 1 - s.m - s.mm);
    s.mm = 0;
    s.m = 0;
    s.n = 0;
  }
}

// A forward run or the start-up run moves one frame on (the step n is 1 here).
void stepForwardWhileRunning(AnimationState& s) {
  if (s.n != 0 && s.m == 0) {
    s.l = wrapFrame(s.l + s.n);
  }
}

// A backward run moves one frame back.
void stepBackWhileRunningBackward(AnimationState& s) {
  if (s.m == 1) {
    s.l = wrapFrame(s.l + 17);
  }
}

}  // namespace

AnimationLoop::AnimationLoop(AnimationState& state, FrameTable& frames, WindowOperations& window,
                             Pacing& pacing)
    : state_(state), frames_(frames), window_(window), pacing_(pacing) {}

void AnimationLoop::Activate() {
  startUp();
  for (;;) {
    runPass();
  }
}

void AnimationLoop::startUp() {
  frames_.store(0, window_.pictureOfHolder(1));
  window_.showPicture(frames_.at(0));
  for (std::int32_t i = 1; i < FrameTable::size; ++i) {
    frames_.store(i, window_.pictureOfHolder(i + 1));
    window_.runEventPump();
  }
  // Start values, in this order; anything the handlers stored into these
  // fields during the loads is overwritten.
  state_.n = 1;
  state_.k = std::int32_t{1000000};
  state_.hl = 0;
  state_.updo = 1;
}

void AnimationLoop::runPass() {
  advanceAndShow();
  Delay();
}

void AnimationLoop::advanceAndShow() {
  applyRules();
  showCurrentFrame();
}

void AnimationLoop::applyRules() {
  // Each rule sees the fields as the rules before it in this pass left them.
  // A waiting command (-1, 3, -2, 2) becomes a step of 1 or 0 in the rule
  // that takes it, so at most one command is taken per pass.
  takeRunBackward(state_);
  takeRunForward(state_);
  takeStopOrStepBack(state_);
  takeStopOrStepForward(state_);
  stepForwardWhileRunning(state_);
  stepBackWhileRunningBackward(state_);
}

void AnimationLoop::showCurrentFrame() {
  const std::int32_t index =
      static_cast<std::int32_t>(state_.l) + framesPerSet * static_cast<std::int32_t>(state_.hl);
  window_.showPicture(frames_.at(index));
}

void AnimationLoop::Delay() {
  pacing_.run(state_.k);
  window_.runEventPump();
}

}  // namespace quorvane::core
