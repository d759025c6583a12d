// The drawing's own trigonometry agrees with the C library to the last few
// bits everywhere it is used, including the quarter-turn seams.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/draw/exact_math.h"

namespace quorvane::pictures::exact {
namespace {

// Holds the drawing's degree-based functions against the standard library within a small
// tolerance, and demands exact results at chosen quarter and half turns and in rounding.
constexpr double radians = pi / 180.0;

TEST(ExactMath, SineAndCosineMatchTheLibraryOverManyTurns) {
  // The sweep goes just past two full turns each way. Rounding that builds up in d does no harm,
  // since both sides get the same d.
  for (double d = -725.0; d <= 725.0; d += 0.37) {
    EXPECT_NEAR(sinDeg(d), std::sin(d * radians), 4e-15) << d;
    EXPECT_NEAR(cosDeg(d), std::cos(d * radians), 4e-15) << d;
  }
  for (double d : {0.0, 45.0, 90.0, 135.0, 180.0, 270.0, 315.0, 360.0, -90.0}) {
    EXPECT_NEAR(sinDeg(d), std::sin(d * radians), 1e-15) << d;
    EXPECT_NEAR(cosDeg(d), std::cos(d * radians), 1e-15) << d;
  }
  EXPECT_EQ(sinDeg(90.0), 1.0);
  EXPECT_EQ(cosDeg(180.0), -1.0);
}

TEST(ExactMath, Atan2MatchesTheLibraryInEveryQuadrant) {
  for (double a = -179.5; a < 180.0; a += 1.3) {
    const double y = 3.7 * std::sin(a * radians);
    const double x = 3.7 * std::cos(a * radians);
    EXPECT_NEAR(atan2Deg(y, x), std::atan2(y, x) / radians, 1e-12) << a;
  }
  // The half turn comes out as +180, not -180.
  EXPECT_EQ(atan2Deg(0.0, -1.0), 180.0);
  EXPECT_EQ(atan2Deg(1.0, 0.0), 90.0);
  EXPECT_EQ(atan2Deg(-1.0, 0.0), -90.0);
}

TEST(ExactMath, RoundsHalvesUp) {
  EXPECT_EQ(roundToInt(2.5), 3);
  // Halves go towards positive infinity, so -2.5 gives -2 where std::round would give -3.
  EXPECT_EQ(roundToInt(-2.5), -2);
  EXPECT_EQ(roundToInt(2.4999), 2);
  EXPECT_EQ(roundToInt(-0.51), -1);
}

}  // namespace
}  // namespace quorvane::pictures::exact
