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

  // Makes the events that `events` sends while the X server is held for
  // this connection alone; the program then reads them all in one go, as it
  // would read a quick hand's events during one long pass.
  template <typename Events>
  void sendTogether(Events&& events) {
    XGrabServer(x_.get());
    XSync(x_.get(), False);
    events();
    XUngrabServer(x_.get());
    XSync(x_.get(), False);
  }

 private:
  XConnection& x_;
  KeyCode shift_ = 0;
};

}  // namespace quorvane::e2e
