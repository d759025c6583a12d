// All 36 frame pictures on one sheet, enlarged, so they can be judged at a
// glance: the large lift setting in the upper three rows, the small one below.
#pragma once

#include <array>

#include <QImage>

#include "tools/bmp/frame_bitmap.h"

namespace quorvane::pictures {

QImage contactSheet(const std::array<FrameBitmap, 36>& pictures, int scale);

}  // namespace quorvane::pictures
