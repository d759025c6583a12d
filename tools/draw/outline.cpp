/*
 * Builds outlines by appending points in drawing order. Arcs and circles choose their own point
 * count from their length, while curves take it from the caller.
 */
#include "tools/draw/outline.h"

#include <cmath>

namespace quorvane::pictures {

void Outline::corner(Point p) { vertices_.push_back({p, true}); }

void Outline::smooth(Point p) { vertices_.push_back({p, false}); }

void Outline::arc(Point centre, double radius, double fromDegrees, double sweepDegrees) {
  const double arcLength = std::fabs(sweepDegrees) * exact::pi / 180.0 * radius;
  // Rounding up keeps the spacing within the limit: radius 4 over 90 degrees is 6.28 long, so 32
  // steps and 33 points.
  const int steps = std::max(1, static_cast<int>(std::ceil(arcLength / sampleSpacing)));
  for (int i = 0; i <= steps; ++i) {
    const double degrees = fromDegrees + sweepDegrees * static_cast<double>(i) / steps;
    smooth(polar(centre, radius, degrees));
  }
}

// `steps` must be at least 1, as it is the divisor.
void Outline::curve(const std::function<Point(double)>& point, int steps) {
  for (int i = 0; i <= steps; ++i) smooth(point(static_cast<double>(i) / steps));
}

Outline Outline::circle(Circle c) {
  Outline o;
  const double circumference = 2.0 * exact::pi * c.radius;
  const int steps = std::max(8, static_cast<int>(std::ceil(circumference / sampleSpacing)));
  // Stops short of 360 degrees, since closing joins the last point to the first.
  for (int i = 0; i < steps; ++i) {
    o.smooth(polar(c.centre, c.radius, 360.0 * static_cast<double>(i) / steps));
  }
  o.close();
  return o;
}

Outline Outline::line(Point a, Point b) {
  Outline o;
  o.corner(a);
  o.corner(b);
  return o;
}

}  // namespace quorvane::pictures
