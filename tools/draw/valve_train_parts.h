// Outlines of the parts that are more than a circle: the cam, the guide, the
// valve stem and the lash adjuster.
#pragma once

#include <vector>

#include "tools/draw/mechanism.h"
#include "tools/draw/outline.h"

namespace quorvane::pictures::parts {

// The cam's closed outline with its nose pointing at `noseDegrees`.
Outline camOutline(double noseDegrees);

// The guide's ring sector.
Outline guideOutline(const mechanism::Guide& guide);

// The valve stem standing `lift` below its closed place: the two sides with
// their keeper groove, the flat top and the wavy break line at the bottom.
Outline valveStemOutline(double lift);

// The ball on its neck, the column and the body.
std::vector<Outline> lashAdjusterOutlines();

}  // namespace quorvane::pictures::parts
