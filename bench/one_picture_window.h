#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <utility>

namespace quorvane::bench {

// The yardstick the viewer is measured against: a bare Qt window of the
// viewer's size that holds one frame picture as a pixmap in the screen's
// format and paints it where the viewer paints its frames, inside a 2-pixel
// edge.
class OnePictureWindow final : public QWidget {
 public:
  explicit OnePictureWindow(QPixmap picture) : picture_(std::move(picture)) {
    setWindowTitle(QStringLiteral("bare Qt window"));
    setFixedSize(264, 312);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.drawPixmap(2, 2, picture_);
  }

 private:
  QPixmap picture_;
};

}  // namespace quorvane::bench
