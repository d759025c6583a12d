// The cam's outline: its radius from the camshaft centre as a function of the
// angle from the nose.
#pragma once

namespace quorvane::pictures::cam {

inline constexpr double baseRadius = 61.7;
inline constexpr double noseRadius = 84.1;

// Radius at `degreesFromNose` (any sign, any size). The lobe is a clamped
// cubic spline through the measured stations every 10 degrees from the nose
// to 90 degrees, level at the nose and where it meets the base circle, and
// the same on both sides of the nose; the far half is the base circle.
double radiusAt(double degreesFromNose);

}  // namespace quorvane::pictures::cam
