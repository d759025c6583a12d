// The whole-number scale each screen runs at, from the scale Qt would give
// it, and the screen factors that make Qt take it.

#include "display/platform/whole_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::display {
namespace {

TEST(WholeScale, IsTheNearestWholeNumberHalvesUpAndAtLeastOne) {
  struct Case {
    double scale;
    int whole;
  };
  // QT_SCALE_FACTOR multiplies the screen's own factor: 1.5 x 1.5 is 2.25.
  const Case cases[] = {{1.0, 1},  {1.25, 1}, {1.49, 1}, {1.5, 2},  {1.75, 2}, {2.0, 2},
                        {2.25, 2}, {2.5, 3},  {0.5, 1},  {0.25, 1}, {3.0, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(wholeScaleFor(c.scale), c.whole) << c.scale;
  }
}

TEST(WholeScale, ScreenFactorsGiveEveryScreenItsWholeScaleOrAreNotNeeded) {
  struct Case {
    const char* what;
    std::vector<ScreenScale> screens;
    std::optional<std::string> factors;
  };
  const Case cases[] = {
      {"whole scales everywhere", {{"HDMI-1", 1.0, 1.0}, {"DP-1", 2.0, 1.0}}, std::nullopt},
      {"one fractional screen", {{"screen", 1.5, 1.0}}, "screen=2"},
      {"a fraction rounded down", {{"screen", 1.25, 1.0}}, "screen=1"},
      {"every screen named, whole ones too",
       {{"HDMI-1", 1.75, 1.0}, {"DP-1", 2.0, 1.0}},
       "HDMI-1=2;DP-1=2"},
      {"a screen with no name: by order", {{"", 1.5, 1.0}, {"DP-1", 1.0, 1.0}}, "2;1"},
      {"two screens of one name: by order", {{"X", 1.25, 1.0}, {"X", 2.5, 1.0}}, "1;3"},
      // A Wayland output at scale 2 with QT_SCALE_FACTOR=1.25 on top: 2.5 in
      // all, of which Qt applies 1.5 to the output's own 2 for 3.
      {"part of the scale the window system's", {{"WL-1", 2.5, 2.0}}, "WL-1=1.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wholeScreenScaleFactors(c.screens), c.factors) << c.what;
  }
}

}  // namespace
}  // namespace quorvane::display
