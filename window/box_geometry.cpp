#include "window/box_geometry.h"

namespace quorvane::window {

UserPosition toUserUnits(double column, double row) {
  // Worked at double precision, then rounded once to single precision.
  return {static_cast<float>(column * static_cast<double>(userWidth) / interiorWidth),
          static_cast<float>(row * static_cast<double>(userHeight) / interiorHeight)};
}

}  // namespace quorvane::window
