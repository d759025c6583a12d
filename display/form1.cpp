#include "display/form1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "core/run_time_error.h"
#include "display/platform/fixed_window_hints.h"
#include "display/title_bar.h"
#include "display/window_icon.h"
#include "window/box_geometry.h"

namespace quorvane::display {

namespace {

// A title bar with text only, drawn by the window system, or by the window
// itself where the window system draws none.
Qt::WindowFlags titleBarOnlyFlags() {
  return TitleBar::neededOnThisPlatform()
             ? Qt::Window | Qt::FramelessWindowHint
             : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | fixedFrameFlags();
}

}  // namespace

Form1::Form1()
    : QWidget(nullptr, titleBarOnlyFlags()),
      loop_(state_, frames_, *this, pacing_),
      picture1_(state_, *this, handlers_, this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(form1Title));
  if (TitleBar::neededOnThisPlatform()) {
    titleBar_ = new TitleBar(QSize(window::windowWidth, window::windowHeight), this);
    picture1_.move(titleBar_->interiorRect().topLeft());
  } else {
    setFixedSize(window::windowWidth, window::windowHeight);
  }
  for (int number = 1; number <= holderCount; ++number) {
    holders_[static_cast<std::size_t>(number - 1)] = new ImageHolder(number, &picture1_);
  }
  // The box is the only element that takes the focus, and has it from the start.
  setFocusPolicy(Qt::NoFocus);
  picture1_.hide();  // until the window is on its way to the screen: see setVisible
  picture1_.setFocus();
}

void Form1::setVisible(bool visible) {
  QWidget::setVisible(visible);
  // The first element Qt shows starts its accessibility service (a round
  // trip to the session's message bus). Shown with the window, the box would
  // start it before the window's map request goes out, and the window
  // manager's work would wait for it; shown right after, the two overlap.
  if (visible) {
    picture1_.show();
  }
}

void Form1::waitForFirstActivation(std::chrono::milliseconds fallback) {
  QTimer fallbackTimer;
  fallbackTimer.setSingleShot(true);
  fallbackTimer.start(fallback);
  // Keys and pointer events that come before the animation starts are taken
  // by the handlers here, with the state record still at its start, just as
  // the first start-up pump would take them. Held back instead, Qt's X11
  // back end would keep them until some later X event woke it, far into the
  // loop, and a click made before the start would save the running loop's
  // run rather than the one it found.
  while (!activated_ && fallbackTimer.isActive()) {
    handlers_.pump([] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); });
  }
}

void Form1::Activate() { loop_.Activate(); }

void Form1::showPicture(core::Picture picture) {
  const FramePicture& framePicture = Image(picture.holderNumber()).picture();
  if (&framePicture == picture1_.picture()) {
    return;  // already on screen
  }
  refreshPacing_.waitForNextRefresh(refreshPeriod());
  picture1_.setPicture(framePicture);
  // The icon is read through Qt's image reader, whose first use costs a few
  // milliseconds; it goes to the window system once the first frame is on
  // its way to the screen, not before.
  if (!iconGiven_) {
    setWindowIcon(programIcon());
    iconGiven_ = true;
  }
}

void Form1::runEventPump() {
  handlers_.pump([this] {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (titleBar_ != nullptr) {
      titleBar_->askForWantedMove();
    }
  });
}

core::Picture Form1::pictureOfHolder(int holderNumber) const {
  Image(holderNumber);  // refuses a number that names no holder
  return core::Picture(holderNumber);
}

const ImageHolder& Form1::Image(int holderNumber) const {
  if (holderNumber < 1 || holderNumber > holderCount) {
    throw core::RunTimeError("there is no image holder Image" + std::to_string(holderNumber));
  }
  return *holders_[static_cast<std::size_t>(holderNumber - 1)];
}

std::chrono::nanoseconds Form1::refreshPeriod() const {
  if (refreshPeriodOverride_) {
    return *refreshPeriodOverride_;
  }
  const QScreen* onScreen = screen();
  return RefreshPacing::periodFor(onScreen != nullptr ? onScreen->refreshRate() : 0.0);
}

void Form1::clearSurfaceAndEnd() {
  // Nothing is ever drawn on the window itself (the box covers it), so
  // clearing its surface changes nothing. The program ends at once; the
  // window system takes the window away with the program's connection.
  std::_Exit(EXIT_SUCCESS);
}

bool Form1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    activated_ = true;
  }
  return QWidget::event(event);
}

void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) {
    // The native window exists by now and is mapped right after this.
    applyFixedWindowHints(*this);
  }
}

void Form1::closeEvent(QCloseEvent* /*event*/) { clearAndEnd(); }

}  // namespace quorvane::display
