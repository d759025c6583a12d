// The handler dispatch around the event pump, with a stand-in for Qt's
// processEvents that can fail on its own.

#include <gtest/gtest.h>

#include "core/run_time_error.h"
#include "window/handler_dispatch.h"

namespace quorvane::display {
namespace {

// What the stand-in for processEvents throws when it fails on its own.
struct PumpFailed {};

class HandlerDispatchTest : public testing::Test {
 protected:
  window::HandlerDispatch dispatch;
  int handled = 0;

  void deliver() {
    dispatch.run([this] { ++handled; });
  }
};

TEST_F(HandlerDispatchTest, APumpThatThrowsClosesTheHandlersBehindIt) {
  const auto failingPump = [this] {
    deliver();
    throw PumpFailed{};
  };
  EXPECT_THROW(dispatch.pump(failingPump), PumpFailed);
  EXPECT_EQ(handled, 1);

  deliver();  // outside any pump
  EXPECT_EQ(handled, 1) << "a handler ran outside the event pump";

  dispatch.pump([this] { deliver(); });
  EXPECT_EQ(handled, 2);
}

// When a handler has failed and the pump then fails too, the pump's own
// error leaves; the handler's goes with it rather than surfacing from a
// later pump that went well.
TEST_F(HandlerDispatchTest, AHandlerErrorKeptInAPumpThatThrowsDoesNotOutliveIt) {
  const auto failingPump = [this] {
    dispatch.run([] { throw core::RunTimeError("a handler failed"); });
    deliver();  // skipped: the rest of a pump with a failed handler
    throw PumpFailed{};
  };
  EXPECT_THROW(dispatch.pump(failingPump), PumpFailed);
  EXPECT_EQ(handled, 0);

  EXPECT_NO_THROW(dispatch.pump([this] { deliver(); }));
  EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace quorvane::display
