#include "display/picture1.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <qdrawutil.h>

#include "display/box_geometry.h"
#include "input/key_press.h"
#include "input/mouse_control.h"

namespace quorvane::display {

namespace {

// The button state and shift-key state of a pointer event as 16-bit flag
// bits: left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4.
std::int16_t buttonFlags(Qt::MouseButtons buttons) {
  int flags = 0;
  if (buttons & Qt::LeftButton) flags |= 1;
  if (buttons & Qt::RightButton) flags |= 2;
  if (buttons & Qt::MiddleButton) flags |= 4;
  return static_cast<std::int16_t>(flags);
}

std::int16_t shiftFlags(Qt::KeyboardModifiers modifiers) {
  int flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= 1;
  if (modifiers & Qt::ControlModifier) flags |= 2;
  if (modifiers & Qt::AltModifier) flags |= 4;
  return static_cast<std::int16_t>(flags);
}

// Whether a pointer position in the box's own pixels lies over the box,
// edge included. Compared as reals: a held pointer can be reported anywhere.
bool overBox(const QPointF& position) {
  return position.x() >= 0 && position.x() < boxWidth && position.y() >= 0 &&
         position.y() < boxHeight;
}

}  // namespace

Picture1::Picture1(core::AnimationState& state, core::WindowOperations& window,
                   HandlerDispatch& handlers, QWidget* parent)
    : QWidget(parent), state_(state), window_(window), handlers_(handlers) {
  setObjectName(QStringLiteral("Picture1"));
  setGeometry(0, 0, boxWidth, boxHeight);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);                 // pointer moves count with no button held
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
}

QRect Picture1::interiorRect() { return {boxEdge, boxEdge, interiorWidth, interiorHeight}; }

void Picture1::setPicture(const FramePicture& picture) {
  picture_ = &picture;
  repaint(interiorRect());
}

void Picture1::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect interior = interiorRect();
  if (picture_ != nullptr) {
    painter.drawPixmap(interior.topLeft(), picture_->pixmap());
    // The interior below the frame lies outside the window.
    painter.fillRect(interior.adjusted(0, frameHeight, 0, 0), palette().button());
  } else {
    painter.fillRect(interior, palette().button());
  }
  // The classic two-tone sunken edge: the outer line dark along the top and
  // left and light along the bottom and right, the inner line shadow and
  // midlight the same way round.
  qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
}

void Picture1::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty() && event->key() == Qt::Key_Escape) {
    deliverKeyCode(input::escapeKeyCode);
    return;
  }
  // One KeyPress per character (UTF-16 code unit) received; keys that make
  // no character (Shift, the arrows) make none.
  for (const QChar character : text) {
    deliverKeyCode(static_cast<std::int16_t>(character.unicode()));
  }
}

void Picture1::deliverKeyCode(std::int16_t keyCode) {
  handlers_.run([&] { input::KeyPress(state_, window_, keyCode); });
}

void Picture1::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  const double column = std::floor(position.x()) - boxEdge;
  const double row = std::floor(position.y()) - boxEdge;
  const bool overInterior =
      column >= 0 && column < interiorWidth && row >= 0 && row < interiorHeight;
  // The edge reports nothing. Outside the box the pointer is seen only while
  // a button holds it, and its position is passed on as it is.
  const bool heldOutsideBox = event->buttons() != Qt::NoButton && !overBox(position);
  if (!overInterior && !heldOutsideBox) {
    return;
  }
  const UserPosition user = toUserUnits(column, row);
  const std::int16_t button = buttonFlags(event->buttons());
  const std::int16_t shift = shiftFlags(event->modifiers());
  handlers_.run([&] { input::MouseMove(state_, button, shift, user.x, user.y); });
}

void Picture1::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    leftPressedOverBox_ = true;
  }
}

void Picture1::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !leftPressedOverBox_) {
    return;
  }
  leftPressedOverBox_ = false;
  if (overBox(event->position())) {
    handlers_.run([&] { input::Click(state_); });
  }
}

void Picture1::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    handlers_.run([&] { input::DblClick(window_); });
  }
}

bool Picture1::focusNextPrevChild(bool /*next*/) { return false; }

}  // namespace quorvane::display
