// Points and directions in picture coordinates: x to the right, y downward,
// angles in degrees counterclockwise as seen on the screen.
#pragma once

#include <cmath>

#include "tools/draw/exact_math.h"

namespace quorvane::pictures {

struct Point {
  double x = 0.0;
  double y = 0.0;

  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend Point operator*(double s, Point a) { return {s * a.x, s * a.y}; }
  friend bool operator==(Point, Point) = default;
};

inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double length(Point a) { return std::sqrt(dot(a, a)); }
inline double distance(Point a, Point b) { return length(b - a); }
inline Point unit(Point a) { return (1.0 / length(a)) * a; }

// The unit vector pointing at `degrees` on the screen (90 is straight up).
inline Point direction(double degrees) { return {exact::cosDeg(degrees), -exact::sinDeg(degrees)}; }

inline Point polar(Point centre, double radius, double degrees) {
  return centre + radius * direction(degrees);
}

// The screen angle at which `p` lies as seen from `centre`.
inline double angleOf(Point centre, Point p) {
  return exact::atan2Deg(centre.y - p.y, p.x - centre.x);
}

// `p` turned counterclockwise on the screen by `degrees` about `centre`.
inline Point turned(Point p, Point centre, double degrees) {
  const double c = exact::cosDeg(degrees);
  const double s = exact::sinDeg(degrees);
  const Point v = p - centre;
  return centre + Point{v.x * c + v.y * s, -v.x * s + v.y * c};
}

// Distance of `p` from the infinite line through `a` and `b`.
inline double distanceToLine(Point p, Point a, Point b) {
  const Point d = unit(b - a);
  const Point v = p - a;
  return std::fabs(d.x * v.y - d.y * v.x);
}

struct Circle {
  Point centre;
  double radius = 0.0;
};

}  // namespace quorvane::pictures
