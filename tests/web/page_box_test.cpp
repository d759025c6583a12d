/*
 * Checks how page events become handler calls: they queue in PageBox as they arrive and reach the
 * handlers when the pump delivers them. Box joins a fresh state record, the recording FakeWindow
 * and the dispatcher, so a test feeds events, pumps, and then reads the state. An end of the
 * program shows up as ProgramEnded thrown out of the pump.
 */
#include "web/page_box.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "input/mouse_control.h"
#include "tests/support/fake_window.h"
#include "window/box_geometry.h"
#include "window/handler_dispatch.h"

namespace quorvane::testing {
namespace {

using web::PageBox;
using web::PointerKind;

// A pace no handler stores, to tell whether a move reached MouseMove.
constexpr core::PaceLimit untouched{std::int32_t{-123}};

struct Box {
  core::AnimationState state;
  FakeWindow window;
  window::HandlerDispatch handlers;
  // Declared last because members are built in order and this one is given the three above.
  PageBox box{state, window, handlers};

  Box() { state.k = untouched; }
  void pump() {
    handlers.pump([this] { box.deliverWaitingEvents(); });
  }
};

TEST(PageBox, EventsWaitForThePumpAndTheLastStoreWins) {
  Box b;
  b.box.keyPressed('+');
  b.box.keyPressed('/');
  b.box.pointerMoved(100, 100, false);
  EXPECT_EQ(b.state.n, 0);
  EXPECT_EQ(b.state.k, untouched);
  EXPECT_TRUE(b.box.hasWaitingEvents());

  b.pump();
  EXPECT_EQ(b.state.n, core::command::stopOrStepBack);
  EXPECT_NE(b.state.k, untouched);
  EXPECT_FALSE(b.box.hasWaitingEvents());
}

// Positions in the box's own pixels; its interior starts at (2, 2).
struct MoveCase {
  const char* where;
  double x;
  double y;
  bool held;
  std::optional<float> k;  // the pace stored, or no MouseMove
};

// The pace a move over column `c` and row `r` of the interior sets.
float paceAt(double c, double r) {
  // Takes the same conversion and pace function as the program, so the cases test which position
  // arrives, not the pace formula.
  const window::UserPosition user = window::toUserUnits(c, r);
  return input::paceFromPointer(user.x, user.y);
}

class PageBoxMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PageBoxMove, ReachesMouseMoveInUserUnitsOrNotAtAll) {
  const MoveCase& c = GetParam();
  Box b;
  b.box.pointerMoved(c.x, c.y, c.held);
  b.pump();
  // Asks whether a pace is expected, not whether it is nonzero: the top-left pixel expects a
  // stored pace of 0.0.
  if (c.k) {
    EXPECT_EQ(b.state.k, core::PaceLimit{*c.k});
  } else {
    EXPECT_EQ(b.state.k, untouched);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PageBoxMove,
    ::testing::Values(MoveCase{"interior's top-left pixel", 2.0, 2.0, false, 0.0F},
                      MoveCase{"within that pixel", 2.9, 2.9, false, 0.0F},
                      MoveCase{"last visible pixel", 261.5, 311.5, false, paceAt(259, 309)},
                      MoveCase{"left edge", 1.5, 50, false, std::nullopt},
                      MoveCase{"right edge", 262.0, 50, false, std::nullopt},
                      MoveCase{"top edge, held", 50, 0.5, true, std::nullopt},
                      MoveCase{"held left of the box", -8.0, 12.0, true, paceAt(-10, 10)},
                      MoveCase{"left of the box, not held", -8.0, 12.0, false, std::nullopt}),
    [](const ::testing::TestParamInfo<MoveCase>& test) {
      // Test names may hold only letters, digits and underscores, so "top edge, held" becomes
      // top_edge__held.
      std::string name;
      for (const char* p = test.param.where; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
      }
      return name;
    });

TEST(PageBox, APressAndAReleaseOverTheBoxMakeAClick) {
  Box b;
  // The presses are 1000 ms apart, too far for a double-click, so each gesture is judged by
  // itself.
  b.box.pointerPressed(50, 50, 0, PointerKind::mouse);
  b.box.pointerReleased(400, 50);  // released off the box: no click
  b.box.pointerPressed(50, 50, 1000, PointerKind::mouse);
  b.box.pointerCancelled();  // the browser took the pointer: no click
  b.box.pointerReleased(50, 50);
  b.pump();
  EXPECT_EQ(b.state.nm, 0);

  b.box.pointerPressed(50, 50, 2000, PointerKind::touch);
  b.box.pointerReleased(60, 700);  // below the window, still over the box
  b.pump();
  EXPECT_EQ(b.state.nm, 1);
}

struct SecondPress {
  const char* what;
  PointerKind kind;
  double after;     // milliseconds after the first press
  double distance;  // pixels from it
  bool ends;
};

// The cases bracket the limits in time and distance; a finger is allowed more distance than a
// mouse, so 8 pixels ends the program for one and not for the other. Two separate clicks switch nm
// to 1 and back to 0, while a double-click throws with nm still at 1.
TEST(PageBox, ASecondPressSoonAndNearIsADoubleClickThatEndsTheProgram) {
  for (const SecondPress& c : {
           SecondPress{"mouse, soon and near", PointerKind::mouse, 300, 3, true},
           SecondPress{"mouse, too late", PointerKind::mouse, 500, 0, false},
           SecondPress{"mouse, too far", PointerKind::mouse, 100, 8, false},
           SecondPress{"finger, as far", PointerKind::touch, 100, 8, true},
           SecondPress{"finger, too far", PointerKind::touch, 100, 25, false},
       }) {
    SCOPED_TRACE(c.what);
    Box b;
    b.box.pointerPressed(100, 100, 1000, c.kind);
    b.box.pointerReleased(100, 100);
    b.box.pointerPressed(100 + c.distance, 100, 1000 + c.after, c.kind);
    b.box.pointerReleased(100 + c.distance, 100);
    if (c.ends) {
      EXPECT_THROW(b.pump(), ProgramEnded);
      EXPECT_EQ(b.state.nm, 1);  // the first click came before it, as on the desktop
    } else {
      b.pump();
      EXPECT_EQ(b.state.nm, 0);  // two clicks
    }
  }
}

// The '-' queued ahead of ESC is still handled, which n shows. What was queued behind it is
// dropped rather than kept for a later pump, even though the pump is left by an exception.
TEST(PageBox, NoHandlerRunsAfterTheEndInTheSamePump) {
  Box b;
  b.box.keyPressed('-');
  b.box.keyPressed(27);
  b.box.keyPressed('+');
  b.box.pointerMoved(100, 100, false);
  EXPECT_THROW(b.pump(), ProgramEnded);
  EXPECT_EQ(b.state.n, core::command::runBackward);
  EXPECT_EQ(b.state.k, untouched);
  EXPECT_FALSE(b.box.hasWaitingEvents());
}

}  // namespace
}  // namespace quorvane::testing
