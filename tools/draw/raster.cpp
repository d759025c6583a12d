#include "tools/draw/raster.h"

#include <cmath>
#include <cstdlib>

namespace quorvane::pictures {

namespace {

struct Mark {
  Pixel at;
  bool keep = false;  // a corner pixel, never thinned away
};

Pixel nearest(Point p) { return {exact::roundToInt(p.x), exact::roundToInt(p.y)}; }

int chebyshev(Pixel a, Pixel b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

bool sideBySide(Pixel a, Pixel b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

// Where a segment running from `from` to `to` along its main axis crosses
// the whole numbers strictly before `to` (starting at `from` itself when it
// is whole), and the nearest whole number on the other axis at each crossing,
// which moves by `slope` per unit along the main axis.
template <typename Put>
void crossingsAlong(double from, double to, double across, double slope, Put put) {
  if (to > from) {
    for (double u = std::ceil(from); u < to; u += 1.0) {
      put(static_cast<int>(u), exact::roundToInt(across + (u - from) * slope));
    }
  } else {
    for (double u = std::floor(from); u > to; u -= 1.0) {
      put(static_cast<int>(u), exact::roundToInt(across + (u - from) * slope));
    }
  }
}

// The pixels where the segment a->b crosses the centre lines of the columns
// (flat segment) or rows (steep segment); the end b itself belongs to the
// next segment.
void crossings(Point a, Point b, std::vector<Mark>& out) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  if (dx == 0.0 && dy == 0.0) return;
  if (std::fabs(dx) >= std::fabs(dy)) {
    crossingsAlong(a.x, b.x, a.y, dy / dx, [&](int x, int y) { out.push_back({{x, y}}); });
  } else {
    crossingsAlong(a.y, b.y, a.x, dx / dy, [&](int y, int x) { out.push_back({{x, y}}); });
  }
}

// Joins two pixels that ended up more than one step apart (where the line
// changes between flat and steep) with the straight pixels between them.
void bridge(Pixel from, Pixel to, std::vector<Mark>& out) {
  const int steps = chebyshev(from, to);
  for (int i = 1; i < steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    out.push_back({nearest({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)})});
  }
}

// Drops repeated pixels and fills the rare gap.
std::vector<Mark> joined(const std::vector<Mark>& marks, bool closed) {
  std::vector<Mark> out;
  for (const Mark& m : marks) {
    if (!out.empty() && out.back().at == m.at) {
      out.back().keep = out.back().keep || m.keep;
      continue;
    }
    if (!out.empty() && chebyshev(out.back().at, m.at) > 1) bridge(out.back().at, m.at, out);
    out.push_back(m);
  }
  if (closed && out.size() > 1) {
    if (out.back().at == out.front().at) {
      out.front().keep = out.front().keep || out.back().keep;
      out.pop_back();
    } else if (chebyshev(out.back().at, out.front().at) > 1) {
      bridge(out.back().at, out.front().at, out);
    }
  }
  return out;
}

// Removes the inner pixel of every L-shaped step: a pixel whose two
// neighbours along the line already touch diagonally adds only thickness.
std::vector<Mark> thinned(const std::vector<Mark>& marks, bool closed) {
  const std::size_t n = marks.size();
  if (n < 3) return marks;
  std::vector<Mark> out;
  for (std::size_t i = 0; i < n; ++i) {
    const bool hasPrev = !out.empty() || closed;
    const bool hasNext = i + 1 < n || (closed && !out.empty());
    if (!marks[i].keep && hasPrev && hasNext) {
      const Pixel prev = out.empty() ? marks[n - 1].at : out.back().at;
      const Pixel next = i + 1 < n ? marks[i + 1].at : out.front().at;
      if (sideBySide(prev, marks[i].at) && sideBySide(marks[i].at, next) &&
          chebyshev(prev, next) == 1 && !(prev == next)) {
        continue;
      }
    }
    out.push_back(marks[i]);
  }
  return out;
}

}  // namespace

std::vector<Pixel> pixelsOf(const Outline& outline) {
  const auto& vertices = outline.vertices();
  std::vector<Mark> marks;
  const std::size_t segments = outline.closed() ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (vertices[i].corner) marks.push_back({nearest(vertices[i].at), true});
    if (i < segments) crossings(vertices[i].at, vertices[(i + 1) % vertices.size()].at, marks);
  }
  if (!outline.closed() && !vertices.empty()) {
    marks.push_back({nearest(vertices.back().at), vertices.back().corner});
  }
  const std::vector<Mark> path = thinned(joined(marks, outline.closed()), outline.closed());
  std::vector<Pixel> pixels;
  pixels.reserve(path.size());
  for (const Mark& m : path) pixels.push_back(m.at);
  return pixels;
}

void draw(FrameBitmap& picture, const Outline& outline) {
  for (const Pixel p : pixelsOf(outline)) picture.setBlack(p.x, p.y);
}

}  // namespace quorvane::pictures
