// The valve train's parts where they stand with the valve closed, and where
// the moving ones stand in each of the 18 frames of either lift setting.
#pragma once

#include <array>

#include "tools/draw/geometry.h"

namespace quorvane::pictures::mechanism {

inline constexpr int framesPerSet = 18;
inline constexpr int setCount = 2;  // 0: large lift, 1: small lift

inline constexpr Circle camshaft{{166.1, 86.5}, 42.8};
inline constexpr double camNoseInFrame0 = 317.0;  // degrees
inline constexpr double camStep = 20.0;           // degrees per frame, counterclockwise

// The pivot mark, which is also the intermediate roller's centre with the
// valve closed.
inline constexpr Point pivotMark{93.5, 139.4};
inline constexpr double pivotMarkRadius = 4.5;

inline constexpr double rollerRimRadius = 27.5;
inline constexpr double rollerHubRadius = 12.4;

// The guide: a ring sector about the guide centre, one place per lift setting.
struct Guide {
  Point centre;
  double fromDegrees;
  double toDegrees;
};
inline constexpr double guideInnerRadius = 68.5;
inline constexpr double guideOuterRadius = 90.5;
inline constexpr std::array<Guide, setCount> guides{{
    {{134.0, 178.0}, 130.5, 171.9},
    {{93.0, 195.0}, 84.1, 125.3},
}};

// The rocker arm, closed valve.
inline constexpr Point rockerRollerCentre{78.5, 193.2};
inline constexpr double apexRadius = 23.3;
inline constexpr double pivotEndRadius = 12.3;
inline constexpr Point valveEndTop{13.0, 197.0};
inline constexpr double tipX = 8.0;  // the valve end's tip
inline constexpr double tipY = 206.0;

// The lash adjuster.
inline constexpr Point ballCentre{144.7, 227.3};
inline constexpr double ballRadius = 9.7;

// The valve stem, closed.
inline constexpr double stemLeft = 18.0;
inline constexpr double stemRight = 38.0;
inline constexpr double stemTop = 209.0;

// Where the moving parts stand in one frame.
struct FramePlaces {
  double camNoseDegrees;     // direction of the cam's nose from the camshaft centre
  double valveLift;          // how far the valve stem stands below its closed place
  Point intermediateRoller;  // centre of the roller between cam and rocker arm
  double rockerSwing;        // counterclockwise turn of the rocker arm about the ball centre
  Point rockerRoller;        // centre of the rocker arm's roller after the swing
  Guide guide;
};

// `set` 0 or 1, `frame` 0..17; throws std::out_of_range otherwise.
FramePlaces placesOf(int set, int frame);

}  // namespace quorvane::pictures::mechanism
