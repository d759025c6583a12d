#include "core/animation_loop.h"

namespace quorvane::core {

namespace {

constexpr int framesPerSet = FrameTable::framesPerSet;

// Frame arithmetic modulo 18. Steps back are written as adding 17, so every
// dividend is 0 or more and the result stays in 0..17.
std::int16_t wrapFrame(int dividend) { return static_cast<std::int16_t>(dividend % framesPerSet); }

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
  applyRules();
  showCurrentFrame();
  Delay();
}

void AnimationLoop::applyRules() {
  AnimationState& s = state_;
  if (s.n == command::runBackward) {  // A
    s.l = wrapFrame(s.l + 17);
    s.mm = 0;
    s.m = 1;
    s.n = 1;
  }
  if (s.n == command::runForward) {  // B
    s.l = wrapFrame(s.l + 1);
    s.m = 0;
    s.mm = 1;
    s.n = 1;
  }
  if (s.n == command::stopOrStepBack) {  // C: a run stops where it is, a stop steps back
    s.l = wrapFrame(s.l + 17 + s.m + s.mm);
    s.mm = 0;
    s.m = 0;
    s.n = 0;
  }
  if (s.n == command::stopOrStepForward) {  // D: a run stops where it is, a stop steps forward
    s.l = wrapFrame(s.l + 1 - s.m - s.mm);
    s.mm = 0;
    s.m = 0;
    s.n = 0;
  }
  if (s.n != 0 && s.m == 0) {  // E: running forward (n is 1 here)
    s.l = wrapFrame(s.l + s.n);
  }
  if (s.m == 1) {  // F: running backward
    s.l = wrapFrame(s.l + 17);
  }
}

void AnimationLoop::showCurrentFrame() {
  const std::int32_t index =
      static_cast<std::int32_t>(state_.l) + framesPerSet * static_cast<std::int32_t>(state_.hl);
  window_.showPicture(frames_.at(index));
}

void AnimationLoop::Delay() {
  lastCountsMade_ = pacing_.run(state_.k);
  window_.runEventPump();
}

}  // namespace quorvane::core
