#include "display/two_tone_edge.h"

#include <QColor>
#include <QPainter>

namespace quorvane::display {

namespace {

// One line of the edge around `rect`: the top and left in `topLeft`, the
// bottom and right in `bottomRight`, which also takes the two far corners.
void paintRing(QPainter& painter, const QRect& rect, const QColor& topLeft,
               const QColor& bottomRight) {
  const int x = rect.x();
  const int y = rect.y();
  const int w = rect.width();
  const int h = rect.height();
  painter.fillRect(QRect(x, y, w - 1, 1), topLeft);
  painter.fillRect(QRect(x, y, 1, h - 1), topLeft);
  painter.fillRect(QRect(x, y + h - 1, w, 1), bottomRight);
  painter.fillRect(QRect(x + w - 1, y, 1, h), bottomRight);
}

}  // namespace

void paintTwoToneEdge(QPainter& painter, const QRect& rect, const QPalette& palette,
                      EdgeLook look) {
  if (rect.width() < 4 || rect.height() < 4) {
    return;
  }
  const bool sunken = look == EdgeLook::sunken;
  paintRing(painter, rect, sunken ? palette.dark().color() : palette.light().color(),
            sunken ? palette.light().color() : palette.shadow().color());
  paintRing(painter, rect.adjusted(1, 1, -1, -1),
            sunken ? palette.shadow().color() : palette.midlight().color(),
            sunken ? palette.midlight().color() : palette.dark().color());
}

}  // namespace quorvane::display
