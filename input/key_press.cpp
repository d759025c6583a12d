#include "input/key_press.h"

namespace quorvane::input {

void KeyPress(core::AnimationState& state, core::WindowOperations& window, std::int16_t keyCode) {
  if (keyCode == escapeKeyCode) {
    window.clearAndEnd();
  }
  // Each test compares the character exactly, code for code: no case
  // folding, no trimming. The seven characters differ, so at most one matches.
  switch (keyCode) {
    case '-':
      state.n = core::command::runBackward;
      break;
    case '+':
    case ',':
      state.n = core::command::runForward;
      break;
    case '/':
      state.n = core::command::stopOrStepBack;
      break;
    case '*':
    case '.':
      state.n = core::command::stopOrStepForward;
      break;
    case ' ':
      state.hl = static_cast<std::int16_t>((state.hl + 1) % 2);
      break;
    default:
      break;
  }
}

}  // namespace quorvane::input
