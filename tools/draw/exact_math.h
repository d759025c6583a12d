// Trigonometry from plain IEEE arithmetic (+ - * / and sqrt only), so that the
// drawing comes out the same bit for bit with any compiler or C library.
// Angles are in degrees.
#pragma once

namespace quorvane::pictures::exact {

inline constexpr double pi = 3.14159265358979323846;

double sinDeg(double degrees);
double cosDeg(double degrees);

// Angle of the vector (x, y), in (-180, 180]; y counts upward here.
double atan2Deg(double y, double x);

// Nearest integer, halves rounded up.
int roundToInt(double value);

}  // namespace quorvane::pictures::exact
