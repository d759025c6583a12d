#pragma once

#include <exception>
#include <utility>

namespace quorvane::display {

// Runs the display box's event handlers, and only inside the event pump: an
// event that Qt delivers at any other time (one sent straight to the box,
// say) reaches no handler. A run-time error thrown by a handler must not unwind
// through Qt's event dispatch, so it is kept, the rest of that pump's events
// reach no handler, and the pump rethrows it once Qt has returned.
class HandlerDispatch {
 public:
  template <typename Handler>
  void run(Handler&& handler) noexcept {
    if (!insidePump_ || fault_) {
      return;
    }
    try {
      std::forward<Handler>(handler)();
    } catch (...) {
      fault_ = std::current_exception();
    }
  }

  // Runs `processEvents` with the handlers open, then rethrows the error a
  // handler threw, if any.
  template <typename ProcessEvents>
  void pump(ProcessEvents&& processEvents) {
    insidePump_ = true;
    std::forward<ProcessEvents>(processEvents)();
    insidePump_ = false;
    if (fault_) {
      std::rethrow_exception(std::exchange(fault_, nullptr));
    }
  }

 private:
  bool insidePump_ = false;
  std::exception_ptr fault_;
};

}  // namespace quorvane::display
