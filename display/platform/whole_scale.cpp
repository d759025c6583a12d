/*
 * Brings Qt to whole-number scales in two steps, one on each side of the making of the
 * QApplication. The first sets the rounding policy, which Qt accepts only before the application
 * exists. The second measures the screens, works out a factor for each and hands them to Qt
 * through its environment variable and private scaling calls; it changes nothing where the scales
 * are whole already.
 */
#include "display/platform/whole_scale.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace quorvane::display {

namespace {

bool isWhole(double scale) { return std::abs(scale - std::round(scale)) < 1e-9; }

}  // namespace

void roundScaleBeforeStart() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
}

// 1.5 gives 2 and 1.25 gives 1; 0.3 would give 0 and is raised to 1.
int wholeScaleFor(double scale) { return std::max(1, static_cast<int>(std::floor(scale + 0.5))); }

std::optional<std::string> wholeScreenScaleFactors(const std::vector<ScreenScale>& screens) {
  if (std::all_of(screens.begin(), screens.end(),
                  [](const ScreenScale& screen) { return isWhole(screen.scale); })) {
    return std::nullopt;
  }
  std::set<std::string> names;
  for (const ScreenScale& screen : screens) {
    names.insert(screen.name);
  }
  // A shared name enters the set once, which leaves it smaller than the list.
  const bool byName = names.size() == screens.size() && !names.contains("");
  std::ostringstream factors;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // A scale of 2.5 over a system scale of 2 becomes 3 / 2, so the factor is 1.5.
    factors << (i == 0 ? "" : ";") << (byName ? screens[i].name + "=" : "")
            << wholeScaleFor(screens[i].scale) / screens[i].systemScale;
  }
  return factors.str();
}

void runAtWholeScale() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  std::vector<ScreenScale> scales;
  for (const QScreen* screen : screens) {
    scales.push_back({screen->name().toStdString(), screen->devicePixelRatio(),
                      screen->handle()->devicePixelRatio()});
  }
  const std::optional<std::string> factors = wholeScreenScaleFactors(scales);
  // No screens also means no factors, so front() below has a screen to return.
  if (!factors) {
    return;
  }
  // Qt takes a screen's own factor only once some screen's differs from 1;
  // until then it keeps the density's, which the factor 1 must replace too.
  QHighDpiScaling::setScreenFactor(screens.front(), 2.0);
  // Qt reads the variables again, and applies them now and whenever the
  // screens change.
  qputenv("QT_SCREEN_SCALE_FACTORS", QByteArray::fromStdString(*factors));
  qunsetenv("QT_SCALE_FACTOR");
  QHighDpiScaling::initHighDpiScaling();
  QHighDpiScaling::updateHighDpiScaling();
}

}  // namespace quorvane::display
