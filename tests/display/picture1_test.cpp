// What the display box hands to the key and mouse handlers: pointer positions
// in the box's user units, characters, clicks, and the end of the program.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <bit>
#include <cstdint>
#include <variant>

#include "core/run_time_error.h"
#include "display/form1.h"
#include "window/box_geometry.h"

namespace quorvane::display {
namespace {

// Checks the path from raw pointer and key events to the program's state. The first two tests call
// the pixel-to-unit conversion alone; the rest share a fixture around a live Form1, whose picture
// box is given Qt events and whose handlers leave their results in core::AnimationState. Posting
// only queues an event, so starting values are set before the form's pump runs and are compared
// after it. Cases in a table reuse one form and reset the field they look at.
struct UserUnitCase {
  double column;
  double row;
  float x;
  float y;
};

TEST(UserUnits, InteriorPixelsMapOntoTheBoxsScale) {
  const UserUnitCase cases[] = {
      {0, 0, 0.0F, 0.0F},
      {259, 309, 14.825549F, 12.0703125F},  // last visible pixel
      {260, 764, 14.88279F, 29.84375F},     // far corner of the whole interior
      {130, 382, 7.441395F, 14.921875F},
      {-12, -12, -0.6868980F, -0.46875F},  // held pointer above and left of the box
  };
  for (const UserUnitCase& c : cases) {
    const window::UserPosition user = window::toUserUnits(c.column, c.row);
    EXPECT_NEAR(user.x, c.x, 1e-5F) << c.column;
    EXPECT_NEAR(user.y, c.y, 1e-6F) << c.row;
  }
  // r / 25.6 equals 5r / 128, which a float holds without rounding here: 309 gives 1545 / 128, so
  // equality is fair.
  EXPECT_EQ(window::toUserUnits(0, 309).y, 12.0703125F);  // exactly r / 25.6
}

// The scale to the last bit: a width a few units in the last place off moves
// every X that the pace product is made from.
TEST(UserUnits, WidthAndEdgeColumnsHaveTheirExactSinglePrecisionValues) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(window::userWidth), 0x416E1FEBU);            // 14.882792
  EXPECT_EQ(std::bit_cast<std::uint32_t>(window::userHeight), 0x41EEC000U);           // 29.84375
  // The table above lists 14.825549 for column 259 and allows 1e-5; the value here is two float
  // steps higher, a difference that only an exact comparison shows.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(window::toUserUnits(1, 0).x), 0x3D6A7613U);  // 0.05724151
  EXPECT_EQ(std::bit_cast<std::uint32_t>(window::toUserUnits(259, 0).x), 0x416D3575U);  // 14.825551
}

class Picture1Events : public testing::Test {
 protected:
  // Must stay declared before state: members are built in this order, and the reference needs a
  // finished form to bind to.
  Form1 form;
  core::AnimationState& state = form.state();

  // The event must come from new, as postEvent takes ownership and Qt deletes it after delivery.
  void post(QEvent* event) { QCoreApplication::postEvent(&form.picture1(), event); }

  void postMove(QPointF position, Qt::MouseButtons buttons = Qt::NoButton) {
    post(new QMouseEvent(QEvent::MouseMove, position, position, Qt::NoButton, buttons,
                         Qt::NoModifier));
  }

  void postButton(QEvent::Type type, QPointF position, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    post(new QMouseEvent(type, position, position, button, held, Qt::NoModifier));
  }

  void postKey(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    post(new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  }
};

struct MoveCase {
  const char* what;
  QPointF position;  // in the box's own pixels, edge included
  Qt::MouseButtons buttons;
  bool reported;
  // Equals 70 * x * y in user units: pixel (261, 311) less the 2-pixel edge is column 259, row
  // 309, and 70 * 14.825549 * 12.0703125 = 12526.4.
  float k;  // the pace product it gives, when reported
};

TEST_F(Picture1Events, PointerMovesReachMouseMoveInUserUnitsButNotFromTheEdge) {
  // Columns 0 and 262 lie on the edge and report nothing, nor does 263 with a button held. Beyond
  // the box a held pointer does report, with negative units: (-10, 100) is column -12, row 98, so
  // 70 * -0.686898 * 3.828125 = -184.067.
  const MoveCase cases[] = {
      {"interior top-left pixel", {2, 2}, Qt::NoButton, true, 0.0F},
      {"last visible pixel", {261, 311}, Qt::NoButton, true, 12526.4F},
      {"fractional position, same pixel", {261.75, 311.5}, Qt::NoButton, true, 12526.4F},
      {"top edge", {100, 1}, Qt::NoButton, false, 0},
      {"left edge", {0, 100}, Qt::NoButton, false, 0},
      {"right edge", {262, 100}, Qt::NoButton, false, 0},
      {"edge while held", {263, 100}, Qt::LeftButton, false, 0},
      {"held above and left of the box", {-10, -10}, Qt::LeftButton, true, 22.538F},
      {"held left of the box", {-10, 100}, Qt::LeftButton, true, -184.067F},
  };
  for (const MoveCase& c : cases) {
    // A reported move stores a float, so even a product of 0 can be told from this integer left in
    // place.
    state.k = std::int32_t{-7};  // a value no pointer move stores
    postMove(c.position, c.buttons);
    form.runEventPump();
    if (c.reported) {
      ASSERT_TRUE(std::holds_alternative<float>(state.k)) << c.what;
      EXPECT_NEAR(std::get<float>(state.k), c.k, 0.05F) << c.what;
    } else {
      EXPECT_EQ(state.k, core::PaceLimit{std::int32_t{-7}}) << c.what;
    }
  }
}

struct KeyCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  // The value after this one key, starting from 0. Comma acts as plus and point as asterisk.
  std::int16_t n;
  std::int16_t hl;
};

TEST_F(Picture1Events, EveryCharacterReachesKeyPress) {
  const KeyCase cases[] = {
      {"plus", Qt::Key_Plus, Qt::NoModifier, "+", 3, 0},
      {"comma", Qt::Key_Comma, Qt::NoModifier, ",", 3, 0},
      {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, "-", -1, 0},
      {"keypad asterisk", Qt::Key_Asterisk, Qt::KeypadModifier, "*", 2, 0},
      {"keypad slash", Qt::Key_Slash, Qt::KeypadModifier, "/", -2, 0},
      {"keypad point", Qt::Key_Period, Qt::KeypadModifier, ".", 2, 0},
      {"space", Qt::Key_Space, Qt::NoModifier, " ", 0, 1},
      {"a letter", Qt::Key_A, Qt::NoModifier, "a", 0, 0},
      {"shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", 0, 0},
  };
  for (const KeyCase& c : cases) {
    state.n = 0;
    state.hl = 0;
    postKey(c.key, c.text, c.modifiers);
    form.runEventPump();
    EXPECT_EQ(state.n, c.n) << c.what;
    EXPECT_EQ(state.hl, c.hl) << c.what;
  }
}

TEST_F(Picture1Events, TabIsACharacterNotAFocusMove) {
  // The plus is posted straight to the box and would arrive even if Tab had moved the focus, so
  // only the focus check below can catch such a move.
  postKey(Qt::Key_Tab, "\t");
  postKey(Qt::Key_Plus, "+");
  form.runEventPump();
  EXPECT_EQ(form.focusWidget(), &form.picture1());
  EXPECT_EQ(state.n, 3);
}

TEST_F(Picture1Events, EventsOutsideTheEventPumpReachNoHandler) {
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
  // sendEvent calls the box at once, with no pump running, and leaves ownership with the caller,
  // hence the events on the stack.
  QCoreApplication::sendEvent(&form.picture1(), &plus);
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form.picture1(), &move);
  EXPECT_EQ(state, core::AnimationState{});
}

struct ClickCase {
  const char* what;
  Qt::MouseButton button;
  QPointF release;
  std::int16_t nm;
};

TEST_F(Picture1Events, LeftPressAndReleaseOverTheBoxIsAClick) {
  const ClickCase cases[] = {
      {"left over the interior", Qt::LeftButton, {100, 100}, 1},
      {"left, released on the edge", Qt::LeftButton, {1, 100}, 1},
      {"left, released outside the box", Qt::LeftButton, {300, 100}, 0},
      {"right", Qt::RightButton, {100, 100}, 0},
  };
  for (const ClickCase& c : cases) {
    state.nm = 0;
    postButton(QEvent::MouseButtonPress, {100, 100}, c.button);
    postButton(QEvent::MouseButtonRelease, c.release, c.button);
    form.runEventPump();
    EXPECT_EQ(state.nm, c.nm) << c.what;
  }
}

// The far position gives x near 5.7e28 and y near 3.9e28, whose product is beyond a float's
// 3.4e38. The error leaves the pump before the plus is handled; the second half shows that the
// form can be pumped again afterwards.
TEST_F(Picture1Events, HandlerFaultEndsThePumpWithTheErrorAndSkipsTheRestOfIt) {
  // A held pointer reported absurdly far away: its pace product overflows.
  postMove({1e30, 1e30}, Qt::LeftButton);
  postKey(Qt::Key_Plus, "+");
  EXPECT_THROW(form.runEventPump(), core::RunTimeError);
  EXPECT_EQ(state.n, 0);

  postKey(Qt::Key_Plus, "+");
  form.runEventPump();
  EXPECT_EQ(state.n, 3);
}

using Picture1EndsTheProgram = Picture1Events;

// EXPECT_EXIT runs each block in a child process, so the exit does not end the test run. A pump
// that returned would fail the test, and the empty pattern accepts whatever is on the error
// output.
TEST_F(Picture1EndsTheProgram, OnEscapeDoubleClickOrCloseRequestWithStatusZero) {
  EXPECT_EXIT(
      {
        postKey(Qt::Key_Escape, "\x1b");
        form.runEventPump();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        postButton(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
        postButton(QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton);
        postButton(QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton);
        form.runEventPump();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        QCoreApplication::postEvent(&form, new QCloseEvent);
        form.runEventPump();
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quorvane::display
