// The line drawing: closed outlines come out as unbroken one-pixel loops,
// every pixel of a circle or arc within half a pixel of the true curve, and
// corners keep their pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "tools/draw/mechanism.h"
#include "tools/draw/raster.h"
#include "tools/draw/rocker_arm.h"
#include "tools/draw/valve_train_parts.h"

namespace quorvane::pictures {
namespace {

int chebyshev(Pixel a, Pixel b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Along the pixel path each step goes to one of the eight neighbours, and a
// closed path returns to its start the same way.
void expectUnbroken(const std::vector<Pixel>& path, bool closed) {
  ASSERT_GE(path.size(), 2u);
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_EQ(chebyshev(path[i - 1], path[i]), 1) << "step " << i;
  }
  if (closed) {
    EXPECT_EQ(chebyshev(path.back(), path.front()), 1);
  }
}

// No pixel that merely thickens the line: nowhere do three path pixels form
// an L whose ends already touch.
void expectThin(const std::vector<Pixel>& path) {
  const std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Pixel prev = path[(i + n - 1) % n];
    const Pixel here = path[i];
    const Pixel next = path[(i + 1) % n];
    const bool lShape = std::abs(prev.x - here.x) + std::abs(prev.y - here.y) == 1 &&
                        std::abs(next.x - here.x) + std::abs(next.y - here.y) == 1 &&
                        chebyshev(prev, next) == 1;
    EXPECT_FALSE(lShape) << "corner pixel (" << here.x << ", " << here.y << ")";
  }
}

TEST(Raster, CirclesWithFractionalCentresAndRadiiHugTheTrueCurve) {
  const Circle circles[] = {
      {{166.1, 86.5}, 42.8},   {{93.5, 139.4}, 4.5}, {{81.2, 159.5}, 27.5}, {{71.3, 214.1}, 12.4},
      {{100.25, 100.75}, 9.7}, {{50.5, 50.5}, 61.7}, {{120.0, 150.0}, 3.0},
  };
  for (const Circle& c : circles) {
    SCOPED_TRACE(::testing::Message()
                 << "circle at (" << c.centre.x << ", " << c.centre.y << ") radius " << c.radius);
    const std::vector<Pixel> path = pixelsOf(Outline::circle(c));
    expectUnbroken(path, true);
    expectThin(path);
    std::set<std::pair<int, int>> distinct;
    for (const Pixel p : path) {
      distinct.insert({p.x, p.y});
      const double off = std::fabs(distance(c.centre, {double(p.x), double(p.y)}) - c.radius);
      EXPECT_LE(off, 0.5 + 1e-9) << "(" << p.x << ", " << p.y << ")";
    }
    EXPECT_EQ(distinct.size(), path.size()) << "a pixel visited twice";
    // One pixel per column or row in each octant: about 4 r sqrt 2 of them.
    EXPECT_NEAR(static_cast<double>(path.size()), 4.0 * std::sqrt(2.0) * c.radius, 4.0);
  }
}

TEST(Raster, ArcsStayOnTheirCircleAndEndAtTheirEnds) {
  Outline arc;
  arc.arc({78.5, 193.2}, 23.3, 114.0, -60.0);
  const std::vector<Pixel> path = pixelsOf(arc);
  expectUnbroken(path, false);
  for (const Pixel p : path) {
    EXPECT_LE(std::fabs(distance({78.5, 193.2}, {double(p.x), double(p.y)}) - 23.3), 0.5 + 1e-9);
  }
  const Point start = polar({78.5, 193.2}, 23.3, 114.0);
  const Point end = polar({78.5, 193.2}, 23.3, 54.0);
  EXPECT_LE(distance(start, {double(path.front().x), double(path.front().y)}), 1.0);
  EXPECT_LE(distance(end, {double(path.back().x), double(path.back().y)}), 1.0);
}

TEST(Raster, StraightLinesAndSharpCornersKeepTheirPixels) {
  Outline triangle;
  triangle.corner({8.0, 206.0});
  triangle.corner({13.0, 197.0});
  triangle.corner({60.0, 220.0});
  triangle.close();
  const std::vector<Pixel> path = pixelsOf(triangle);
  expectUnbroken(path, true);
  for (const Pixel corner : {Pixel{8, 206}, Pixel{13, 197}, Pixel{60, 220}}) {
    EXPECT_NE(std::find(path.begin(), path.end(), corner), path.end())
        << "corner (" << corner.x << ", " << corner.y << ") lost";
  }
  // A right angle keeps its corner pixel too.
  Outline square = Outline::line({131.0, 277.0}, {131.0, 244.0});
  square.corner({158.0, 244.0});
  const std::vector<Pixel> l = pixelsOf(square);
  EXPECT_NE(std::find(l.begin(), l.end(), Pixel{131, 244}), l.end());
  EXPECT_EQ(l.size(), static_cast<std::size_t>(34 + 27));
}

// Every closed outline of the mechanism, in every place it takes, comes out
// as one unbroken loop.
TEST(Raster, TheMechanismsClosedOutlinesHaveNoGaps) {
  std::vector<std::pair<std::string, Outline>> outlines;
  for (int set = 0; set < mechanism::setCount; ++set) {
    outlines.emplace_back("guide",
                          parts::guideOutline(mechanism::guides[static_cast<std::size_t>(set)]));
    for (int f = 0; f < mechanism::framesPerSet; ++f) {
      const mechanism::FramePlaces places = mechanism::placesOf(set, f);
      outlines.emplace_back("cam", parts::camOutline(places.camNoseDegrees));
      outlines.emplace_back("rocker arm", rocker::armOutline(places.rockerSwing));
      outlines.emplace_back("valve stem", parts::valveStemOutline(places.valveLift));
    }
  }
  outlines.emplace_back("lash adjuster body", parts::lashAdjusterOutlines().back());
  for (const auto& [name, outline] : outlines) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(outline.closed());
    const std::vector<Pixel> path = pixelsOf(outline);
    expectUnbroken(path, true);
  }
}

TEST(Raster, DrawingOffThePictureIsRefused) {
  FrameBitmap picture;
  EXPECT_THROW(draw(picture, Outline::circle({{5.0, 100.0}, 6.0})), std::out_of_range);
}

}  // namespace
}  // namespace quorvane::pictures
