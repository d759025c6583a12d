/*
 * Picks a title strip's colours from a palette, measuring each candidate for the text against the
 * strip.
 */
#include "display/title_colours.h"

#include <algorithm>
#include <cmath>

namespace quorvane::display {

namespace {

// The sRGB curve: a straight line near black, a power above it.
double linearChannel(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
  // A colour may be held in another model, such as HSV, so it is converted first. Its alpha plays
  // no part.
  const QColor rgb = colour.toRgb();
  return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
         0.0722 * linearChannel(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
  const double a = relativeLuminance(first);
  const double b = relativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TitleColours titleColours(const QPalette& palette, bool active) {
  const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
  TitleColours colours;
  colours.strip = palette.color(group, active ? QPalette::Highlight : QPalette::Mid);
  for (const QPalette::ColorRole role :
       {QPalette::HighlightedText, QPalette::WindowText, QPalette::BrightText}) {
    const QColor candidate = palette.color(group, role);
    if (contrastRatio(candidate, colours.strip) >= readableContrast) {
      colours.text = candidate;
      return colours;
    }
  }
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // One of the two is readable on any strip: at the worst luminance, about 0.18, both stand at
  // about 4.58, just above readableContrast.
  colours.text =
      contrastRatio(black, colours.strip) >= contrastRatio(white, colours.strip) ? black : white;
  return colours;
}

}  // namespace quorvane::display
