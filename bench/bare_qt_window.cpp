// The yardstick for the viewer's start-up: a bare Qt window of the viewer's
// size that shows one frame picture, read from a file, where the viewer
// shows its first frame (inside a 2-pixel edge).
//
//   quorvane_bare_qt_window PICTURE.bmp

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvane_bare_qt_window PICTURE.bmp\n");
    return 2;
  }
  QApplication application(argc, argv);
  const QPixmap picture(QString::fromLocal8Bit(argv[1]), "BMP");
  if (picture.isNull()) {
    std::fprintf(stderr, "quorvane_bare_qt_window: cannot read %s\n", argv[1]);
    return 1;
  }
  OnePictureWindow window(picture);
  window.show();
  return QApplication::exec();
}
