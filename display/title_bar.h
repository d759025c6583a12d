#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace quorvane::display {

// The window's own title bar and thin fixed frame, where the window system
// draws none around it (a native Wayland window): a 3-pixel raised frame in
// the desktop palette's face colours and, inside its top, a 26-pixel strip
// with the window's title, elided at its end where it does not fit. There are
// no buttons and no window menu; pressing on the strip and dragging moves the
// window. The title bar covers the whole window but leaves the interior out
// of its mask, so the widget laid over the interior gets every event there.
class TitleBar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int frameWidth = 3;
  static constexpr int stripHeight = 26;

  // Whether the window system of this run draws no frame of its own, so that
  // the window must carry a TitleBar.
  static bool neededOnThisPlatform();

  // Frames an interior of `interior` pixels and sizes `window` to fit.
  TitleBar(QSize interior, QWidget* window);

  // The interior, in the window's own pixels.
  QRect interiorRect() const { return interiorRect_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect stripRect() const;

  QRect interiorRect_;
};

}  // namespace quorvane::display
