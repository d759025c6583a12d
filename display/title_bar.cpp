#include "display/title_bar.h"

#include <qpa/qwindowsysteminterface.h>

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include "display/platform/compositor_requests.h"
#include "display/title_colours.h"
#include "display/two_tone_edge.h"

namespace quorvane::display {

namespace {

// Room between the strip's ends and its text.
constexpr int textMargin = 4;

}  // namespace

bool TitleBar::neededOnThisPlatform() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TitleBar::TitleBar(QSize interior, QWidget* window)
    : QWidget(window), interiorRect_(QPoint(borderWidth, borderWidth + stripHeight), interior) {
  setObjectName(QStringLiteral("TitleBar"));
  const QSize outer(interior.width() + 2 * borderWidth,
                    interior.height() + stripHeight + 2 * borderWidth);
  setGeometry(QRect(QPoint(0, 0), outer));
  setMask(QRegion(rect()).subtracted(interiorRect_));
  setAttribute(Qt::WA_OpaquePaintEvent);
  window->setFixedSize(outer);
}

QRect TitleBar::stripRect() const {
  return {borderWidth, borderWidth, width() - 2 * borderWidth, stripHeight};
}

void TitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  // A raised two-tone edge, light along the top and left, dark along the
  // bottom and right, with the face colour inside it.
  paintTwoToneEdge(painter, rect(), palette(), EdgeLook::raised);

  const TitleColours colours = titleColours(palette(), isActiveWindow());
  const QRect strip = stripRect();
  painter.fillRect(strip, colours.strip);
  QFont titleFont = font();
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.setPen(colours.text);
  const QRect textArea = strip.adjusted(textMargin, 0, -textMargin, 0);
  const QString text =
      QFontMetrics(titleFont).elidedText(window()->windowTitle(), Qt::ElideRight, textArea.width());
  painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && stripRect().contains(event->position().toPoint())) {
    moveWanted_ = true;
  }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    moveWanted_ = false;
  }
}

bool TitleBar::askForWantedMove() {
  if (!moveWanted_) {
    return false;
  }
  // A release that the toolkit has read but not yet delivered would make
  // the request's serial the release's.
  if (QWindowSystemInterface::windowSystemEventsQueued() > 0) {
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
  }
  if (!moveWanted_) {
    return false;
  }
  moveWanted_ = false;
  // The compositor moves the window while the button stays down.
  QWindow* handle = window()->windowHandle();
  if (handle == nullptr) {
    return false;
  }
  if (handle->startSystemMove()) {
    sendCompositorRequestsNow();
  }
  return true;
}

bool TitleBar::event(QEvent* event) {
  // The strip shows whether the window is the active one; the window passes
  // its activation on to its children.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    update();
  }
  return QWidget::event(event);
}

}  // namespace quorvane::display
