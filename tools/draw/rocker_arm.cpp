#include "tools/draw/rocker_arm.h"

#include <cmath>

#include "tools/draw/mechanism.h"

namespace quorvane::pictures::rocker {

namespace {

using namespace mechanism;

struct UnitPair {
  Point plus, minus;  // cos A u + sin A p and cos A u - sin A p
};

// The two unit vectors that make the angle A, whose cosine is `cosA`, with
// the unit vector `u`, one on either side of it; p is u turned a quarter turn.
UnitPair unitsAtAngle(Point u, double cosA) {
  const double sinA = std::sqrt(1.0 - cosA * cosA);
  const Point perp{-u.y, u.x};
  return {cosA * u + sinA * perp, cosA * u - sinA * perp};
}

// Of the two points where lines from `from` touch the circle, the one nearer
// the top of the picture when `upper`, else the other.
Point touchFrom(Point from, Circle c, bool upper) {
  const Point toFrom = from - c.centre;
  // The radius to a touch point makes an angle of cosine r / d with the
  // line to `from`.
  const UnitPair n = unitsAtAngle(unit(toFrom), c.radius / length(toFrom));
  const Point a = c.centre + c.radius * n.plus;
  const Point b = c.centre + c.radius * n.minus;
  return (a.y < b.y) == upper ? a : b;
}

}  // namespace

ArmShape closedShape() {
  const Circle apex{rockerRollerCentre, apexRadius};
  const Circle pivot{ballCentre, pivotEndRadius};
  ArmShape s{};
  s.endTop = valveEndTop;
  s.apexRise = touchFrom(valveEndTop, apex, true);

  // Upper outer tangent of the apex and pivot-end circles: the common
  // normal n has n . u = (r1 - r2) / D along the centre line u.
  const Point between = pivot.centre - apex.centre;
  const UnitPair normals =
      unitsAtAngle(unit(between), (apex.radius - pivot.radius) / length(between));
  const Point n = normals.plus.y > 0.0 ? normals.minus : normals.plus;
  s.apexFall = apex.centre + apex.radius * n;
  s.pivotFall = pivot.centre + pivot.radius * n;

  // The lower edge runs from the tip through the ball centre, on which the
  // arm swings, and passes under the roller along the apex circle; the
  // pivot-end arc ends where the edge leaves the ball's far side.
  s.tip = {tipX, tipY};
  const Point along = unit(ballCentre - s.tip);
  s.apexLowTouch = s.tip + dot(apex.centre - s.tip, along) * along;
  s.pivotLow = ballCentre + pivot.radius * along;
  return s;
}

Outline armOutline(double swingDegrees) {
  const ArmShape s = closedShape();
  Outline closed;
  closed.corner(s.tip);
  closed.corner(s.endTop);
  const double riseAt = angleOf(rockerRollerCentre, s.apexRise);
  const double fallAt = angleOf(rockerRollerCentre, s.apexFall);
  closed.arc(rockerRollerCentre, apexRadius, riseAt, fallAt - riseAt);  // clockwise over the top
  const double pivotFrom = angleOf(ballCentre, s.pivotFall);
  const double pivotTo = angleOf(ballCentre, s.pivotLow);
  closed.arc(ballCentre, pivotEndRadius, pivotFrom, pivotTo - pivotFrom);  // round the right side
  closed.corner(s.pivotLow);

  Outline swung;
  for (const Outline::Vertex& v : closed.vertices()) {
    const Point p = turned(v.at, ballCentre, swingDegrees);
    if (v.corner) {
      swung.corner(p);
    } else {
      swung.smooth(p);
    }
  }
  swung.close();
  return swung;
}

}  // namespace quorvane::pictures::rocker
