#include "tools/draw/valve_train_parts.h"

#include <cmath>

#include "tools/draw/cam_profile.h"

namespace quorvane::pictures::parts {

namespace {

using namespace mechanism;

// The keeper groove: each side of the stem dips in along a circular arc from
// y 224 to y 231, 2 px deep at its middle.
constexpr double grooveTop = 224.0;
constexpr double grooveBottom = 231.0;
constexpr double grooveDepth = 2.0;

// The break line: one full wave between y 258 and y 265 across the stem.
constexpr double breakMiddle = 261.5;
constexpr double breakAmplitude = 3.5;

// Lash adjuster, below the ball.
constexpr double neckTop = 231.0;    // the ball's arc ends here
constexpr double neckWaist = 233.0;  // narrowest, x 137 to 152
constexpr double neckBottom = 234.0;
constexpr double waistLeft = 137.0;
constexpr double waistRight = 152.0;
constexpr double neckFlare = 1.0;  // how far the neck widens again below the waist
constexpr double columnLeft = 134.0;
constexpr double columnRight = 155.0;
constexpr double columnTop = 235.0;
constexpr double bodyLeft = 131.0;
constexpr double bodyRight = 158.0;
constexpr double bodyTop = 244.0;
constexpr double bodyBottom = 277.0;
constexpr double bodyCornerRadius = 4.0;

// One side of the keeper groove. The right side (+1) is drawn going down,
// the left side (-1) going up, as the stem's outline runs clockwise.
void grooveSide(Outline& o, double x, double lift, int side) {
  const double halfChord = (grooveBottom - grooveTop) / 2.0;
  const double radius = (halfChord * halfChord + grooveDepth * grooveDepth) / (2.0 * grooveDepth);
  // The circle's centre lies outside the stem, so its arc dips inward.
  const Point centre{x + side * (radius - grooveDepth), (grooveTop + grooveBottom) / 2.0 + lift};
  const double halfAngle = exact::atan2Deg(halfChord, radius - grooveDepth);
  const Point top{x, grooveTop + lift};
  const Point bottom{x, grooveBottom + lift};
  o.corner(side > 0 ? top : bottom);
  o.arc(centre, radius, (side > 0 ? 180.0 : 0.0) - halfAngle, 2.0 * halfAngle);
  o.corner(side > 0 ? bottom : top);
}

// x of one neck side at height y; `side` -1 left, +1 right.
double neckX(double y, int side) {
  const Point ballEnd{
      ballCentre.x + side * std::sqrt(ballRadius * ballRadius -
                                      (neckTop - ballCentre.y) * (neckTop - ballCentre.y)),
      neckTop};
  const double waist = side < 0 ? waistLeft : waistRight;
  if (y <= neckWaist) {
    // Cubic from the ball's end, leaving it along the ball's own slope,
    // to the waist, where the side stands upright.
    const double h = neckWaist - neckTop;
    // dx/dy of the ball's circle at its end, scaled to the interval.
    const double m0 = -(ballEnd.y - ballCentre.y) / (ballEnd.x - ballCentre.x) * h;
    const double t = (y - neckTop) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ballEnd.x + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * waist;
  }
  const double below = y - neckWaist;
  return waist +
         side * neckFlare * below * below / ((neckBottom - neckWaist) * (neckBottom - neckWaist));
}

}  // namespace

Outline camOutline(double noseDegrees) {
  Outline o;
  const int steps = 3600;
  for (int i = 0; i < steps; ++i) {
    const double fromNose = 360.0 * i / steps;
    o.smooth(polar(camshaft.centre, cam::radiusAt(fromNose), noseDegrees + fromNose));
  }
  o.close();
  return o;
}

Outline guideOutline(const Guide& guide) {
  Outline o;
  const double sweep = guide.toDegrees - guide.fromDegrees;
  o.corner(polar(guide.centre, guideInnerRadius, guide.fromDegrees));
  o.arc(guide.centre, guideInnerRadius, guide.fromDegrees, sweep);
  o.corner(polar(guide.centre, guideInnerRadius, guide.toDegrees));
  o.corner(polar(guide.centre, guideOuterRadius, guide.toDegrees));
  o.arc(guide.centre, guideOuterRadius, guide.toDegrees, -sweep);
  o.corner(polar(guide.centre, guideOuterRadius, guide.fromDegrees));
  o.close();
  return o;
}

Outline valveStemOutline(double lift) {
  Outline o;
  o.corner({stemLeft, stemTop + lift});
  o.corner({stemRight, stemTop + lift});
  grooveSide(o, stemRight, lift, +1);
  o.corner({stemRight, breakMiddle + lift});
  const double width = stemRight - stemLeft;
  o.curve(
      [&](double t) {
        const double x = stemRight - t * width;
        return Point{
            x, breakMiddle + lift - breakAmplitude * exact::sinDeg(360.0 * (x - stemLeft) / width)};
      },
      200);
  o.corner({stemLeft, breakMiddle + lift});
  grooveSide(o, stemLeft, lift, -1);
  o.close();
  return o;
}

std::vector<Outline> lashAdjusterOutlines() {
  // Ball and neck: up the left side of the neck, over the top of the ball,
  // down the right side.
  Outline ball;
  const int neckSteps = 30;
  ball.curve(
      [](double t) {
        const double y = neckBottom - t * (neckBottom - neckTop);
        return Point{neckX(y, -1), y};
      },
      neckSteps);
  const Point leftEnd{neckX(neckTop, -1), neckTop};
  const Point rightEnd{neckX(neckTop, +1), neckTop};
  const double from = angleOf(ballCentre, leftEnd) + 360.0;  // lower left, ~202 degrees
  const double to = angleOf(ballCentre, rightEnd);           // lower right, ~-22 degrees
  ball.arc(ballCentre, ballRadius, from, to - from);
  ball.curve(
      [](double t) {
        const double y = neckTop + t * (neckBottom - neckTop);
        return Point{neckX(y, +1), y};
      },
      neckSteps);

  // The column stands on the body's top edge.
  Outline column;
  column.corner({columnLeft, bodyTop});
  column.corner({columnLeft, columnTop});
  column.corner({columnRight, columnTop});
  column.corner({columnRight, bodyTop});

  Outline body;
  const double r = bodyCornerRadius;
  body.corner({bodyLeft, bodyTop});
  body.corner({bodyRight, bodyTop});
  body.arc({bodyRight - r, bodyBottom - r}, r, 0.0, -90.0);
  body.arc({bodyLeft + r, bodyBottom - r}, r, 270.0, -90.0);
  body.close();
  return {ball, column, body};
}

}  // namespace quorvane::pictures::parts
