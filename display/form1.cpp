#include "display/form1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "core/run_time_error.h"
#include "display/box_geometry.h"
#include "display/x11_window_hints.h"

namespace quorvane::display {

namespace {

// Where the screen does not say how often it refreshes.
constexpr double defaultRefreshRate = 60.0;

}  // namespace

Form1::Form1()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      picture1_(new Picture1(state_, *this, handlers_, this)),
      loop_(state_, frames_, *this, pacing_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(form1Title));
  setFixedSize(windowWidth, windowHeight);
  for (int number = 1; number <= holderCount; ++number) {
    holders_[static_cast<std::size_t>(number - 1)] = new ImageHolder(number, picture1_);
  }
  // The box is the only element that takes the focus, and has it from the start.
  setFocusPolicy(Qt::NoFocus);
  picture1_->setFocus();
}

void Form1::waitForFirstActivation(std::chrono::milliseconds fallback) {
  QTimer fallbackTimer;
  fallbackTimer.setSingleShot(true);
  fallbackTimer.start(fallback);
  // Keys and pointer events that come before the animation starts stay
  // queued for its first event pump, where the handlers take them.
  while (!activated_ && fallbackTimer.isActive()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                    QEventLoop::ExcludeUserInputEvents);
  }
}

void Form1::Activate() { loop_.Activate(); }

void Form1::showPicture(const core::Picture& picture) {
  const auto* framePicture = dynamic_cast<const FramePicture*>(&picture);
  if (framePicture == nullptr) {
    throw core::RunTimeError("the display box can show only the window's own frame pictures");
  }
  if (framePicture == picture1_->picture()) {
    return;  // already on screen
  }
  refreshPacing_.waitForNextRefresh(refreshPeriod());
  picture1_->setPicture(*framePicture);
}

void Form1::runEventPump() {
  handlers_.pump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  flushWindowSystem();
}

const core::Picture& Form1::pictureOfHolder(int holderNumber) const {
  return Image(holderNumber).picture();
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
  const double rate = onScreen != nullptr && onScreen->refreshRate() >= 1.0
                          ? onScreen->refreshRate()
                          : defaultRefreshRate;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

void Form1::clearSurfaceAndEnd() {
  // Nothing is ever drawn on the window itself (the box covers it), so
  // clearing its surface leaves only taking the window away, at once.
  hide();
  flushWindowSystem();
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
