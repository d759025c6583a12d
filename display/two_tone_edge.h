#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

namespace quorvane::display {

// Whether a two-tone edge looks pressed into the surface or raised from it.
enum class EdgeLook { sunken, raised };

// Paints the classic 2-pixel two-tone edge just inside `rect`, in the
// palette's shade colours. Sunken: the outer line dark along the top and left
// and light along the bottom and right, the inner line shadow and midlight
// the same way round; raised: light and shadow outside, midlight and dark
// inside. Each line is a filled rectangle one pixel wide in the widget's own
// pixels, so at a whole-number scale N it is N device pixels wide and the
// edge is the 1x edge scaled N times, every device pixel painted.
void paintTwoToneEdge(QPainter& painter, const QRect& rect, const QPalette& palette, EdgeLook look);

}  // namespace quorvane::display
