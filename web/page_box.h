#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/animation_state.h"
#include "core/window_operations.h"
#include "window/handler_dispatch.h"

namespace quorvane::web {

// How a pointer touches the page. Mouse, pen and touch act alike; a finger
// only gets more room between the two taps of a double tap.
enum class PointerKind { mouse, pen, touch };

// The display box on the page. The page hands it the canvas's events as they
// come; they wait until the event pump, which hands each to the box's
// KeyPress, MouseMove, Click or DblClick handler in the order of arrival.
// Positions are in the box's own pixels: (0, 0) is the top-left pixel of its
// 2-pixel edge and its interior starts at (2, 2); the canvas shows the box's
// top 312 rows, the window's interior.
class PageBox {
 public:
  // How soon a second press makes a double-click, and how near the first.
  static constexpr double doubleClickTime = 500.0;  // milliseconds
  static constexpr double doubleClickDistance = 5.0;
  static constexpr double doubleTapDistance = 20.0;

  PageBox(core::AnimationState& state, core::WindowOperations& window,
          window::HandlerDispatch& handlers);

  // A character typed (its UTF-16 code unit) or ESC (27).
  void keyPressed(std::int16_t keyCode);
  // The main button, a pen's tip or a finger pressed on the box at `time`
  // (milliseconds).
  void pointerPressed(double x, double y, double time, PointerKind kind);
  // A pointer moved, over the box or, while `held`, anywhere.
  void pointerMoved(double x, double y, bool held);
  // The press ended there (a click over the box), or the browser took the
  // pointer over (a scroll or zoom gesture: no click).
  void pointerReleased(double x, double y);
  void pointerCancelled();

  bool hasWaitingEvents() const { return !waiting_.empty(); }

  // Hands every waiting event to its handler, in order, through the pump's
  // guard; called from inside the event pump only.
  void deliverWaitingEvents();

 private:
  enum class Kind { key, press, move, release, cancel };
  struct Event {
    Kind kind;
    std::int16_t keyCode = 0;
    double x = 0;
    double y = 0;
    double time = 0;
    PointerKind pointer = PointerKind::mouse;
    bool held = false;
  };
  struct Press {
    double x;
    double y;
    double time;
  };

  void deliver(const Event& event);
  void deliverPress(const Event& event);
  void deliverMove(const Event& event);

  core::AnimationState& state_;
  core::WindowOperations& window_;
  window::HandlerDispatch& handlers_;
  std::vector<Event> waiting_;
  std::vector<Event> delivering_;
  bool pressedOverBox_ = false;
  std::optional<Press> lastPress_;  // the press a second one would make a double-click with
};

}  // namespace quorvane::web
