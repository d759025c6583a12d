// The places the drawing puts the parts at obey the mechanism's relations:
// rollers roll on what they touch, the rocker arm swings about the ball, the
// valve stays under the arm, the cam profile is smooth and the arm's edges
// meet its arcs tangentially.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/draw/cam_profile.h"
#include "tools/draw/mechanism.h"
#include "tools/draw/rocker_arm.h"
#include "tools/draw/valve_train_parts.h"

namespace quorvane::pictures {
namespace {

using namespace mechanism;

// Shortest distance from `p` to the cam's outline in a frame.
double distanceToCam(Point p, double noseDegrees) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < 36000; ++i) {
    const double a = i / 100.0;
    best = std::min(best, distance(p, polar(camshaft.centre, cam::radiusAt(a - noseDegrees), a)));
  }
  return best;
}

// The y of the rocker arm's lower edge at `x` after the frame's swing. The
// edge runs through the ball centre, which the swing leaves where it is.
double lowerEdgeY(const rocker::ArmShape& s, double swing, double x) {
  const Point a = turned(s.tip, ballCentre, swing);
  const Point b = ballCentre;
  return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
}

TEST(Mechanism, EveryFrameKeepsTheRollersOnTheirPathsAndInContact) {
  const rocker::ArmShape arm = rocker::closedShape();
  for (int set = 0; set < setCount; ++set) {
    for (int frame = 0; frame < framesPerSet; ++frame) {
      SCOPED_TRACE(::testing::Message() << "set " << set << " frame " << frame);
      const FramePlaces f = placesOf(set, frame);
      EXPECT_NEAR(distance(f.intermediateRoller, f.guide.centre), 56.0, 0.5)
          << "intermediate roller off its circle about the guide centre";
      EXPECT_NEAR(distance(f.intermediateRoller, f.rockerRoller), 56.0, 0.7)
          << "the two roller rims do not touch";
      EXPECT_NEAR(distance(f.rockerRoller, ballCentre), 74.5, 0.1);
      EXPECT_NEAR(distanceToCam(f.intermediateRoller, f.camNoseDegrees), rollerRimRadius, 1.5)
          << "the rim does not touch the cam";
      // The arm's lower edge slopes across the flat top; on the stem's
      // axis it stands on it.
      const double axis = (stemLeft + stemRight) / 2.0;
      EXPECT_NEAR(lowerEdgeY(arm, f.rockerSwing, axis), stemTop + f.valveLift, 1.5)
          << "valve top not under the arm";
    }
  }
}

TEST(Mechanism, FrameThirteenHasTheRockerRollerWhereTheMechanismPutsIt) {
  const Point large = placesOf(0, 13).rockerRoller;
  const Point small = placesOf(1, 13).rockerRoller;
  EXPECT_NEAR(large.x, 71.3, 0.3);
  EXPECT_NEAR(large.y, 214.1, 0.3);
  EXPECT_NEAR(small.x, 75.3, 0.3);
  EXPECT_NEAR(small.y, 200.0, 0.3);
}

TEST(Mechanism, CamTurnsTwentyDegreesCounterclockwiseAFrameAndClosesTheTurn) {
  for (int set = 0; set < setCount; ++set) {
    EXPECT_DOUBLE_EQ(placesOf(set, 0).camNoseDegrees, 317.0);
    EXPECT_DOUBLE_EQ(placesOf(set, 3).camNoseDegrees, 17.0);
    EXPECT_DOUBLE_EQ(placesOf(set, 13).camNoseDegrees, 217.0);
    const double wrap = placesOf(set, 0).camNoseDegrees - placesOf(set, 17).camNoseDegrees;
    EXPECT_DOUBLE_EQ(wrap, 20.0);
  }
  EXPECT_THROW(placesOf(0, 18), std::out_of_range);
  EXPECT_THROW(placesOf(2, 0), std::out_of_range);
}

TEST(Mechanism, GuidesAreOneGuideTurnedAboutThePivotMark) {
  const Guide& large = guides[0];
  const Guide& small = guides[1];
  EXPECT_NEAR(distance(large.centre, pivotMark), 56.0, 0.1);
  EXPECT_NEAR(distance(small.centre, pivotMark), 56.0, 0.5);
  EXPECT_NEAR(angleOf(pivotMark, large.centre), 316.4 - 360.0, 0.1);
  EXPECT_NEAR(angleOf(pivotMark, small.centre), 269.4 - 360.0, 0.1);
  EXPECT_NEAR(large.fromDegrees - small.fromDegrees, 47.0, 0.7);
  EXPECT_NEAR(large.toDegrees - small.toDegrees, 47.0, 0.7);
  // The hub of the resting roller runs on the inner arc.
  EXPECT_NEAR(distance(large.centre, pivotMark) + rollerHubRadius, guideInnerRadius, 0.2);
}

TEST(CamProfile, PassesThroughItsStationsSymmetricAndFallsSteadilyToTheBaseCircle) {
  const double stations[] = {84.1, 83.1, 80.2, 75.9, 72.3, 69.3, 66.4, 64.5, 63.0, 61.7};
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(cam::radiusAt(10.0 * i), stations[i], 1e-12) << 10 * i << " degrees";
    EXPECT_NEAR(cam::radiusAt(-10.0 * i), stations[i], 1e-12) << -10 * i << " degrees";
  }
  double previous = cam::radiusAt(0.0);
  for (double a = 0.05; a <= 90.0; a += 0.05) {
    const double r = cam::radiusAt(a);
    EXPECT_LE(r, previous + 1e-12) << "the lobe rises again at " << a;
    EXPECT_GE(r, cam::baseRadius - 1e-12) << "dips below the base circle at " << a;
    previous = r;
  }
  for (double a : {95.0, 135.0, 180.0, 225.0, 269.0}) EXPECT_EQ(cam::radiusAt(a), cam::baseRadius);
  // No kink where the lobe meets the base circle, nor at the nose.
  EXPECT_NEAR(cam::radiusAt(89.9), cam::baseRadius, 1e-3);
  EXPECT_NEAR(cam::radiusAt(0.1), cam::noseRadius, 1e-3);
}

TEST(RockerArm, EdgesTouchTheirArcsAndMeetTheGivenPlaces) {
  const rocker::ArmShape s = rocker::closedShape();
  const Circle apex{rockerRollerCentre, apexRadius};
  const Circle pivot{ballCentre, pivotEndRadius};
  EXPECT_NEAR(distanceToLine(apex.centre, s.endTop, s.apexRise), apex.radius, 1e-9);
  EXPECT_NEAR(distanceToLine(apex.centre, s.apexFall, s.pivotFall), apex.radius, 1e-9);
  EXPECT_NEAR(distanceToLine(pivot.centre, s.apexFall, s.pivotFall), pivot.radius, 1e-9);
  // The lower edge runs through the tip and the ball centre and so grazes
  // the apex circle within a fraction of a pixel.
  EXPECT_NEAR(distanceToLine(apex.centre, s.tip, s.pivotLow), apex.radius, 0.25);
  EXPECT_NEAR(distanceToLine(ballCentre, s.tip, s.pivotLow), 0.0, 1e-9);
  for (Point p : {s.apexRise, s.apexFall}) EXPECT_NEAR(distance(p, apex.centre), apex.radius, 1e-9);
  for (Point p : {s.pivotFall, s.pivotLow})
    EXPECT_NEAR(distance(p, pivot.centre), pivot.radius, 1e-9);
  EXPECT_NEAR(distance(s.apexLowTouch, apex.centre), apex.radius, 0.25);
  EXPECT_NEAR(s.pivotLow.x, 157.0, 0.5);
  EXPECT_NEAR(s.pivotLow.y, 229.0, 0.5);
  // The rising edge climbs at about 23.5 degrees, the falling one drops at about 36.
  EXPECT_NEAR(angleOf(s.endTop, s.apexRise), 23.5, 1.0);
  EXPECT_NEAR(angleOf(s.apexFall, s.pivotFall), -36.0, 1.0);
  // The roller's rim stands about 4 px beyond the apex arc and the lower edge.
  EXPECT_NEAR(rollerRimRadius - apex.radius, 4.0, 0.5);
}

}  // namespace
}  // namespace quorvane::pictures
