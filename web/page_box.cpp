#include "web/page_box.h"

#include <cmath>
#include <utility>

#include "input/key_press.h"
#include "input/mouse_control.h"
#include "window/box_geometry.h"

namespace quorvane::web {

namespace {

// Whether a position in the box's own pixels lies over the box, edge
// included: the whole box, also its part below the window.
bool overBox(double x, double y) {
  return x >= 0 && x < window::boxWidth && y >= 0 && y < window::boxHeight;
}

}  // namespace

PageBox::PageBox(core::AnimationState& state, core::WindowOperations& window,
                 window::HandlerDispatch& handlers)
    : state_(state), window_(window), handlers_(handlers) {}

void PageBox::keyPressed(std::int16_t keyCode) {
  waiting_.push_back({.kind = Kind::key, .keyCode = keyCode});
}

void PageBox::pointerPressed(double x, double y, double time, PointerKind kind) {
  waiting_.push_back({.kind = Kind::press, .x = x, .y = y, .time = time, .pointer = kind});
}

void PageBox::pointerMoved(double x, double y, bool held) {
  waiting_.push_back({.kind = Kind::move, .x = x, .y = y, .held = held});
}

void PageBox::pointerReleased(double x, double y) {
  waiting_.push_back({.kind = Kind::release, .x = x, .y = y});
}

void PageBox::pointerCancelled() { waiting_.push_back({.kind = Kind::cancel}); }

void PageBox::deliverWaitingEvents() {
  // The events taken are those waiting when the pump began; one that ends
  // the program leaves the rest to no handler, and they go with this pump.
  std::swap(delivering_, waiting_);
  for (const Event& event : delivering_) {
    deliver(event);
  }
  delivering_.clear();
}

void PageBox::deliver(const Event& event) {
  switch (event.kind) {
    case Kind::key:
      handlers_.run([&] { input::KeyPress(state_, window_, event.keyCode); });
      break;
    case Kind::press:
      deliverPress(event);
      break;
    case Kind::move:
      deliverMove(event);
      break;
    case Kind::release:
      // A press and a release over the box make a click; the second press of
      // a double-click has already ended the program.
      if (std::exchange(pressedOverBox_, false) && overBox(event.x, event.y)) {
        handlers_.run([&] { input::Click(state_); });
      }
      break;
    case Kind::cancel:
      pressedOverBox_ = false;
      break;
  }
}

void PageBox::deliverPress(const Event& event) {
  const double room = event.pointer == PointerKind::touch ? doubleTapDistance : doubleClickDistance;
  const bool secondPress = lastPress_ && event.time - lastPress_->time < doubleClickTime &&
                           std::hypot(event.x - lastPress_->x, event.y - lastPress_->y) <= room;
  if (secondPress) {
    lastPress_.reset();  // a third press starts anew
    handlers_.run([&] { input::DblClick(window_); });
    return;
  }
  lastPress_ = Press{event.x, event.y, event.time};
  pressedOverBox_ = true;
}

void PageBox::deliverMove(const Event& event) {
  const double column = std::floor(event.x) - window::boxEdge;
  const double row = std::floor(event.y) - window::boxEdge;
  const bool overInterior =
      column >= 0 && column < window::interiorWidth && row >= 0 && row < window::interiorHeight;
  // The edge reports nothing. Outside the box the pointer is seen only while
  // it is pressed, and its position is passed on as it is.
  if (!overInterior && !(event.held && !overBox(event.x, event.y))) {
    return;
  }
  const window::UserPosition user = window::toUserUnits(column, row);
  handlers_.run([&] { input::MouseMove(state_, user.x, user.y); });
}

}  // namespace quorvane::web
