// The yardstick for the viewer's start-up and memory: a bare Qt window of the
// viewer's size that shows one frame picture, read from a file, where the
// viewer shows its first frame (inside a 2-pixel edge).
//
//   quorvane_bare_qt_window PICTURE.bmp

#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "one_picture_window.h"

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
  quorvane::bench::OnePictureWindow window(picture);
  window.show();
  return QApplication::exec();
}
