#pragma once

#include <QColor>
#include <QPalette>

namespace quorvane::display {

// The contrast ratio of two colours, from 1 (the same) to 21 (black on
// white): (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the
// lighter over the darker, from the sRGB channels made linear.
double contrastRatio(const QColor& first, const QColor& second);

// Text that reads at this contrast against its ground, or better.
inline constexpr double readableContrast = 4.5;

// The title strip's colour and its text's, taken from the palette's colour
// group for an active or an inactive window: the strip is the highlight
// (active) or the mid shade (inactive); the text is the first of the
// highlighted-text, window-text and bright-text colours that stands at least
// readableContrast against it, or else black or white, whichever stands more.
struct TitleColours {
  QColor strip;
  QColor text;
};
TitleColours titleColours(const QPalette& palette, bool active);

}  // namespace quorvane::display
