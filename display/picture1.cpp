#include "display/picture1.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "display/two_tone_edge.h"
#include "input/key_press.h"
#include "input/mouse_control.h"
#include "window/box_geometry.h"

namespace quorvane::display {

namespace {

// Whether a pointer position in the box's own pixels lies over the box,
// edge included. Compared as reals: a held pointer can be reported anywhere.
bool overBox(const QPointF& position) {
  return position.x() >= 0 && position.x() < window::boxWidth && position.y() >= 0 &&
         position.y() < window::boxHeight;
}

}  // namespace

Picture1::Picture1(core::AnimationState& state, core::WindowOperations& window,
                   window::HandlerDispatch& handlers, QWidget* parent)
    : QFrame(parent), state_(state), window_(window), handlers_(handlers) {
  setObjectName(QStringLiteral("Picture1"));
  // The classic two-tone sunken edge, 2 pixels wide: the outer line dark
  // along the top and left and light along the bottom and right, the inner
  // line shadow and midlight the same way round.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setGeometry(0, 0, window::boxWidth, window::boxHeight);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);                 // pointer moves count with no button held
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
}

void Picture1::setPicture(const FramePicture& picture) {
  picture_ = &picture;
  repaint(contentsRect());
}

void Picture1::paintPicture(QPainter& painter) const {
  // The one-bit picture is painted straight into the painter's format: the
  // white ground, then each run of set bits as a black span. Nothing is
  // converted or copied.
  const QPoint topLeft = contentsRect().topLeft();
  const QBitmap& bitmap = picture_->bitmap();
  painter.fillRect(QRect(topLeft, bitmap.size()), pictureGround_);
  painter.setPen(pictureInk_);
  painter.drawPixmap(topLeft, bitmap);
}

void Picture1::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect interior = contentsRect();
  if (picture_ != nullptr) {
    paintPicture(painter);
    // The interior below the frame lies outside the window.
    painter.fillRect(interior.adjusted(0, window::frameHeight, 0, 0), palette().button());
  } else {
    painter.fillRect(interior, palette().button());
  }
  // The edge in filled lines, not QFrame's pen lines, which are one device
  // pixel wide at any scale and would leave a ring between edge and picture.
  paintTwoToneEdge(painter, rect(), palette(), EdgeLook::sunken);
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
  const QRect interior = contentsRect();
  const double column = std::floor(position.x()) - interior.left();
  const double row = std::floor(position.y()) - interior.top();
  const bool overInterior =
      column >= 0 && column < interior.width() && row >= 0 && row < interior.height();
  // The edge reports nothing. Outside the box the pointer is seen only while
  // a button holds it, and its position is passed on as it is.
  const bool heldOutsideBox = event->buttons() != Qt::NoButton && !overBox(position);
  if (!overInterior && !heldOutsideBox) {
    return;
  }
  const window::UserPosition user = window::toUserUnits(column, row);
  handlers_.run([&] { input::MouseMove(state_, user.x, user.y); });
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
