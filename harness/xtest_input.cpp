/*
 * Turns keysyms, pointer positions and button numbers into XTEST requests on a borrowed
 * connection, which must outlive the object. A key name becomes a keysym, then a key code looked
 * up in the server's keyboard mapping, and only then events. Each action ends in XSync, so the
 * server has handled its events on return, though the program watching them may not have read them
 * yet.
 */
#include "harness/xtest_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>

namespace quorvane::e2e {

XTestInput::XTestInput(XConnection& x) : x_(x) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(x_.get(), &eventBase, &errorBase, &major, &minor)) {
    throw std::runtime_error("the X server has no XTEST extension");
  }
  shift_ = XKeysymToKeycode(x_.get(), XK_Shift_L);
}

void XTestInput::tapKey(KeySym keysym) {
  int minCode = 0;
  int maxCode = 0;
  XDisplayKeycodes(x_.get(), &minCode, &maxCode);
  int perCode = 0;
  KeySym* map =
      XGetKeyboardMapping(x_.get(), static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  // The plain level of any key first, then the shifted one.
  for (int level = 0; level < std::min(perCode, 2); ++level) {
    for (int code = minCode; code <= maxCode; ++code) {
      // The map is one flat array with perCode keysyms per key code: with minCode 8 and perCode 7,
      // code 10 at level 1 is entry 15.
      if (map[(code - minCode) * perCode + level] == keysym) {
        XFree(map);
        tapKeyCode(static_cast<KeyCode>(code), level == 1);
        return;
      }
    }
  }
  XFree(map);
  throw std::runtime_error(std::string("no key gives keysym ") + XKeysymToString(keysym));
}

void XTestInput::tapKey(const char* keysymName) {
  const KeySym keysym = XStringToKeysym(keysymName);
  if (keysym == NoSymbol) {
    throw std::runtime_error(std::string("unknown keysym name ") + keysymName);
  }
  tapKey(keysym);
}

// Shift goes down before the key and up after it; left down, it would alter later input.
void XTestInput::tapKeyCode(KeyCode code, bool shifted) {
  if (shifted) {
    XTestFakeKeyEvent(x_.get(), shift_, True, CurrentTime);
  }
  XTestFakeKeyEvent(x_.get(), code, True, CurrentTime);
  XTestFakeKeyEvent(x_.get(), code, False, CurrentTime);
  if (shifted) {
    XTestFakeKeyEvent(x_.get(), shift_, False, CurrentTime);
  }
  XSync(x_.get(), False);
}

void XTestInput::movePointerTo(ScreenPoint point) {
  // Screen -1 means the screen the pointer is on.
  XTestFakeMotionEvent(x_.get(), -1, point.x, point.y, CurrentTime);
  XSync(x_.get(), False);
}

void XTestInput::pressButton(unsigned int button) {
  XTestFakeButtonEvent(x_.get(), button, True, CurrentTime);
  XSync(x_.get(), False);
}

void XTestInput::releaseButton(unsigned int button) {
  XTestFakeButtonEvent(x_.get(), button, False, CurrentTime);
  XSync(x_.get(), False);
}

void XTestInput::click(unsigned int button) {
  pressButton(button);
  releaseButton(button);
}

void XTestInput::doubleClick(unsigned int button) {
  // Calling click() here would put server round trips between the two clicks.
  for (int click = 0; click < 2; ++click) {
    XTestFakeButtonEvent(x_.get(), button, True, CurrentTime);
    XTestFakeButtonEvent(x_.get(), button, False, CurrentTime);
  }
  XSync(x_.get(), False);
}

}  // namespace quorvane::e2e
