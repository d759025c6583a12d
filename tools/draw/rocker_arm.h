// The rocker arm's outline with the valve closed: the upper edges tangent to
// the apex arc about the roller centre and to the pivot-end arc about the
// ball centre, the tangent points found from those circles; the lower edge
// from the tip through the ball centre, grazing the apex circle.
#pragma once

#include "tools/draw/geometry.h"
#include "tools/draw/outline.h"

namespace quorvane::pictures::rocker {

struct ArmShape {
  Point tip;           // valve end, where the lower edge meets the end edge
  Point endTop;        // top of the short end edge
  Point apexRise;      // the rising upper edge touches the apex arc here
  Point apexFall;      // the falling upper edge leaves the apex arc here
  Point pivotFall;     // the falling upper edge reaches the pivot-end arc here
  Point pivotLow;      // the pivot-end arc ends on the lower edge here
  Point apexLowTouch;  // the lower edge passes closest to the roller centre here
};

// The derived corners and tangent points with the valve closed.
ArmShape closedShape();

// The arm's closed outline turned counterclockwise by `swingDegrees` about
// the ball centre.
Outline armOutline(double swingDegrees);

}  // namespace quorvane::pictures::rocker
