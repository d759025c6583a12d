#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvane::display {

// The program runs at a whole-number scale on every screen, the nearest to
// the one Qt would take (halves up), and at least 1, wherever that scale
// comes from: the screen's own density, QT_SCREEN_SCALE_FACTORS, or
// QT_SCALE_FACTOR, which multiplies the others. At a fractional scale a
// one-pixel line of the drawings comes out one device pixel wide in some
// places and two in others, and so do the two tones of the box's edge.

// Before the QApplication is made: the screen's own density is rounded to
// the nearest whole number, and QT_SCALE_FACTOR_ROUNDING_POLICY, which
// would choose another rounding, is dropped.
void roundScaleBeforeStart();

// Once the QApplication stands and before any window is made: where a
// screen's scale is still fractional (from the variables above), every
// screen gets its whole scale by name, in place of the variables' factors,
// so that a screen added later keeps its own.
void runAtWholeScale();

// One screen as Qt sees it at start: its name, the scale Qt gives it, and
// the part of that which the window system applies itself (a Wayland
// output's scale; 1 on X11 and Windows).
struct ScreenScale {
  std::string name;
  double scale = 1.0;
  double systemScale = 1.0;
};

// The whole scale for `scale`: the nearest whole number, halves up, at least 1.
int wholeScaleFor(double scale);

// The QT_SCREEN_SCALE_FACTORS value that gives each screen its whole scale,
// with no QT_SCALE_FACTOR to multiply it; std::nullopt where every scale is
// whole already. Each factor is the whole scale over the screen's system
// scale. Screens go by name ("NAME=FACTOR;..."), or by their order where a
// name is empty or shared.
std::optional<std::string> wholeScreenScaleFactors(const std::vector<ScreenScale>& screens);

}  // namespace quorvane::display
