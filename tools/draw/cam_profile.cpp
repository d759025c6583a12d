#include "tools/draw/cam_profile.h"

#include <array>
#include <cmath>

namespace quorvane::pictures::cam {

namespace {

constexpr int intervals = 9;
constexpr double stationStep = 10.0;  // degrees
constexpr std::array<double, intervals + 1> stationRadius{84.1, 83.1, 80.2, 75.9, 72.3,
                                                          69.3, 66.4, 64.5, 63.0, baseRadius};

// Second derivatives of the spline at the stations, with the slope held at
// zero at both ends (the nose is a crest; the lobe runs into the base circle
// without a kink). Solved once by the tridiagonal sweep.
std::array<double, intervals + 1> curvatures() {
  constexpr int n = intervals + 1;
  const double h = stationStep;
  std::array<double, n> diagonal{};
  std::array<double, n> upper{};
  std::array<double, n> rhs{};
  std::array<double, n> lower{};
  const auto& r = stationRadius;
  diagonal[0] = 2.0 * h;
  upper[0] = h;
  rhs[0] = 6.0 * ((r[1] - r[0]) / h - 0.0);
  for (int i = 1; i < n - 1; ++i) {
    lower[i] = h;
    diagonal[i] = 4.0 * h;
    upper[i] = h;
    rhs[i] = 6.0 * ((r[i + 1] - r[i]) / h - (r[i] - r[i - 1]) / h);
  }
  lower[n - 1] = h;
  diagonal[n - 1] = 2.0 * h;
  rhs[n - 1] = 6.0 * (0.0 - (r[n - 1] - r[n - 2]) / h);
  for (int i = 1; i < n; ++i) {
    const double w = lower[i] / diagonal[i - 1];
    diagonal[i] -= w * upper[i - 1];
    rhs[i] -= w * rhs[i - 1];
  }
  std::array<double, n> m{};
  m[n - 1] = rhs[n - 1] / diagonal[n - 1];
  for (int i = n - 2; i >= 0; --i) m[i] = (rhs[i] - upper[i] * m[i + 1]) / diagonal[i];
  return m;
}

const std::array<double, intervals + 1>& splineCurvatures() {
  static const std::array<double, intervals + 1> m = curvatures();
  return m;
}

}  // namespace

double radiusAt(double degreesFromNose) {
  double a = std::fabs(std::fmod(degreesFromNose, 360.0));
  if (a > 180.0) a = 360.0 - a;
  const double lobeEnd = stationStep * intervals;
  if (a >= lobeEnd) return baseRadius;
  const int i = static_cast<int>(a / stationStep);
  const double h = stationStep;
  const double t0 = a - stationStep * i;  // from station i
  const double t1 = h - t0;               // to station i + 1
  const auto& m = splineCurvatures();
  const auto& r = stationRadius;
  return m[i] * t1 * t1 * t1 / (6.0 * h) + m[i + 1] * t0 * t0 * t0 / (6.0 * h) +
         (r[i] / h - m[i] * h / 6.0) * t1 + (r[i + 1] / h - m[i + 1] * h / 6.0) * t0;
}

}  // namespace quorvane::pictures::cam
