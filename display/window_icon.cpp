/*
 * Loads the window icon from two PNG files in Qt's resource system.
 */
#include "display/window_icon.h"

#include <QString>

namespace quorvane::display {

QIcon programIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icon/quorvane-16.png"));
  icon.addFile(QStringLiteral(":/icon/quorvane-32.png"));
  return icon;
}

}  // namespace quorvane::display
