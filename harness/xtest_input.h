#pragma once

#include <X11/Xlib.h>

#include <string>

#include "harness/program_screen.h"
#include "harness/x_connection.h"

namespace quorvane::e2e {

// Real key and pointer events, made by the X server through XTEST, exactly
// as if the keyboard and the mouse had made them.
class XTestInput {
 public:
  explicit XTestInput(XConnection& x);

  // Presses and releases the key that gives `keysym`, with Shift held when
  // the keysym sits on the key's shifted level (such as "+" or KP_Decimal).
  void tapKey(KeySym keysym);
  void tapKey(const char* keysymName);
  // Presses and releases a key by its key code, with or without Shift.
  void tapKeyCode(KeyCode code, bool shifted);

  // One pointer move straight to this screen position.
  void movePointerTo(ScreenPoint point);
  void pressButton(unsigned int button = 1);
  void releaseButton(unsigned int button = 1);
  // Press and release of a button where the pointer is.
  void click(unsigned int button = 1);
  // Two clicks handed to the X server in one go, so that they reach it
  // within its double-click time however long the test itself is kept
  // from running on a loaded machine.
  void doubleClick(unsigned int button = 1);

 private:
  XConnection& x_;
  KeyCode shift_ = 0;
};

}  // namespace quorvane::e2e
