#pragma once

#include <exception>
#include <utility>

namespace quorvane::window {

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
  // handler threw, if any. However `processEvents` leaves, the handlers are
  // closed again; if it throws itself, its error is the one that leaves, and
  // a handler's error kept during it goes with that pump.
  template <typename ProcessEvents>
  void pump(ProcessEvents&& processEvents) {
    std::exception_ptr fault;
    {
      const OpenHandlers open(*this, fault);
      std::forward<ProcessEvents>(processEvents)();
    }
    if (fault) {
      std::rethrow_exception(fault);
    }
  }

 private:
  // Opens the handlers for one pump; on leaving, closes them and hands the
  // error a handler kept to the pump.
  class OpenHandlers {
   public:
    OpenHandlers(HandlerDispatch& dispatch, std::exception_ptr& fault)
        : dispatch_(dispatch), fault_(fault) {
      dispatch_.insidePump_ = true;
    }
    OpenHandlers(const OpenHandlers&) = delete;
    OpenHandlers& operator=(const OpenHandlers&) = delete;
    ~OpenHandlers() {
      dispatch_.insidePump_ = false;
      fault_ = std::exchange(dispatch_.fault_, nullptr);
    }

   private:
    HandlerDispatch& dispatch_;
    std::exception_ptr& fault_;
  };

  bool insidePump_ = false;
  std::exception_ptr fault_;
};

}  // namespace quorvane::window
