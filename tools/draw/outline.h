// An outline to be drawn as one unbroken pixel line: a sequence of points on
// the true curve, dense along arcs and curves, with the corners marked.
#pragma once

#include <functional>
#include <vector>

#include "tools/draw/geometry.h"

namespace quorvane::pictures {

class Outline {
 public:
  struct Vertex {
    Point at;
    bool corner = false;  // a sharp turn: its own pixel is always drawn
  };

  // Points along arcs and curves stand at most this far apart, which keeps
  // the chords within a few thousandths of a pixel of the true curve.
  static constexpr double sampleSpacing = 0.2;

  void corner(Point p);
  void smooth(Point p);

  // From `fromDegrees` turning by `sweepDegrees` (positive counterclockwise
  // on screen); both ends included, neither a corner.
  void arc(Point centre, double radius, double fromDegrees, double sweepDegrees);

  // A smooth curve point(t) for t from 0 to 1 with `steps` equal steps.
  void curve(const std::function<Point(double)>& point, int steps);

  void close() { closed_ = true; }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  bool closed() const { return closed_; }

  static Outline circle(Circle c);
  static Outline line(Point a, Point b);

 private:
  std::vector<Vertex> vertices_;
  bool closed_ = false;
};

}  // namespace quorvane::pictures
