#include "tools/draw/exact_math.h"

#include <cmath>

namespace quorvane::pictures::exact {

namespace {

constexpr double radiansPerDegree = pi / 180.0;

// Power series for |x| <= pi/4; the terms left off are below 1e-17.
double sinSeries(double x) {
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 9; ++n) {
    term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double cosSeries(double x) {
  const double x2 = x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 9; ++n) {
    term = -term * x2 / static_cast<double>((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// An angle split into whole quarter turns (0..3) and the rest, in radians,
// within 45 degrees either side.
struct Reduced {
  int quarter;
  double rest;
};

Reduced reduce(double degrees) {
  double d = std::fmod(degrees, 360.0);  // exact
  if (d < 0.0) d += 360.0;
  const double q = std::floor((d + 45.0) / 90.0);
  return {static_cast<int>(q) % 4, (d - 90.0 * q) * radiansPerDegree};
}

// sin(quarter * 90 degrees + x) for |x| <= pi/4; any quarter from 0 up.
double sineAfterQuarters(int quarter, double x) {
  switch (quarter % 4) {
    case 0:
      return sinSeries(x);
    case 1:
      return cosSeries(x);
    case 2:
      return -sinSeries(x);
    default:
      return -cosSeries(x);
  }
}

// atan for |t| <= 1: two half-angle steps bring t below 0.2, then the series.
double atanSmall(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double power = t;
  double sum = t;
  for (int n = 1; n <= 13; ++n) {
    power = -power * t2;
    sum += power / static_cast<double>(2 * n + 1);
  }
  return 4.0 * sum;
}

}  // namespace

double sinDeg(double degrees) {
  const Reduced r = reduce(degrees);
  return sineAfterQuarters(r.quarter, r.rest);
}

// The cosine is the sine a quarter turn further on.
double cosDeg(double degrees) {
  const Reduced r = reduce(degrees);
  return sineAfterQuarters(r.quarter + 1, r.rest);
}

double atan2Deg(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  // Angle of (|x|, |y|) in [0, 90].
  const double first = ay <= ax ? atanSmall(ay / ax) / radiansPerDegree
                                : 90.0 - atanSmall(ax / ay) / radiansPerDegree;
  const double half = x < 0.0 ? 180.0 - first : first;
  return y < 0.0 ? -half : half;
}

int roundToInt(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace quorvane::pictures::exact
